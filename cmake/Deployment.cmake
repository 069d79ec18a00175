# Deployment values compiled into the program. The defaults point at the
# world on this machine: names under .localhost reach loopback without DNS.
set(ORVANE_WEB_HOST "www.orvane.localhost:8443" CACHE STRING "The maker's web host (host[:port]) serving the start page")
set(ORVANE_CDN_HOST "cdn.orvane.localhost:8444" CACHE STRING "The campaign CDN host (host[:port])")
set(ORVANE_COOKIE_DOMAIN ".orvane.localhost" CACHE STRING "The maker's cookie domain, with its leading dot")

set(ORVANE_DEPLOYMENT_HEADER ${CMAKE_BINARY_DIR}/generated/deployment.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/deployment.h.in ${ORVANE_DEPLOYMENT_HEADER} @ONLY)
