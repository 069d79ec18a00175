# Static mingw builds of jsoncpp and GoogleTest, made by script/bootstrap in
# a cache outside the checkout. The scripts pass the folder they built into
# (ORVANE_DEPS_DIR); the default below follows the same rule as script/lib.sh
# for a hand-run configure.
if(DEFINED ENV{ORVANE_CACHE})
  set(_orvane_default_deps "$ENV{ORVANE_CACHE}/deps")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_orvane_default_deps "$ENV{XDG_CACHE_HOME}/orvane/deps")
else()
  set(_orvane_default_deps "$ENV{HOME}/.cache/orvane/deps")
endif()
set(ORVANE_DEPS_DIR "${_orvane_default_deps}" CACHE PATH "Where script/bootstrap keeps the mingw builds of our dependencies")

function(orvane_import_static name dir lib)
  if(NOT EXISTS "${ORVANE_DEPS_DIR}/${dir}/lib/${lib}")
    message(FATAL_ERROR "${ORVANE_DEPS_DIR}/${dir}/lib/${lib} is missing: run script/bootstrap")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION "${ORVANE_DEPS_DIR}/${dir}/lib/${lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${ORVANE_DEPS_DIR}/${dir}/include")
endfunction()

orvane_import_static(orvane::jsoncpp jsoncpp libjsoncpp.a)
orvane_import_static(orvane::gtest googletest libgtest.a)
orvane_import_static(orvane::gtest_main googletest libgtest_main.a)
orvane_import_static(orvane::gmock googletest libgmock.a)
set_property(TARGET orvane::gtest_main APPEND PROPERTY INTERFACE_LINK_LIBRARIES orvane::gtest)
set_property(TARGET orvane::gmock APPEND PROPERTY INTERFACE_LINK_LIBRARIES orvane::gtest)

# libcurl is for the world's network module only: Orvane.exe links none.
orvane_import_static(orvane::curl curl libcurl.a)
set_target_properties(orvane::curl PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
  INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;bcrypt;winmm;advapi32")
