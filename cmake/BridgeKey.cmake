# The bridge key: the web service's RSA key pair. The program gets the public
# half compiled in (generated/bridge_key_data.h); the private half is for the
# world's site alone. By default a 2048-bit pair is made once per build tree
# with openssl, never kept in the source; a deployment names its own public
# key file instead.
find_program(ORVANE_OPENSSL openssl REQUIRED)

set(_orvane_key_dir ${CMAKE_BINARY_DIR}/bridge-key)
set(_orvane_default_public ${_orvane_key_dir}/bridge-public.pem)
set(ORVANE_BRIDGE_PUBLIC_KEY "${_orvane_default_public}" CACHE FILEPATH
  "PEM file of the bridge key's public half, compiled into the program")
set(ORVANE_BRIDGE_PRIVATE_KEY "${_orvane_key_dir}/bridge-private.pem" CACHE FILEPATH
  "PEM file of the bridge key's private half, used only by the world's site")

if(ORVANE_BRIDGE_PUBLIC_KEY STREQUAL _orvane_default_public AND NOT EXISTS ${_orvane_default_public})
  file(MAKE_DIRECTORY ${_orvane_key_dir})
  execute_process(
    COMMAND ${ORVANE_OPENSSL} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048
            -pkeyopt rsa_keygen_pubexp:65537 -out ${ORVANE_BRIDGE_PRIVATE_KEY}
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  execute_process(
    COMMAND ${ORVANE_OPENSSL} pkey -in ${ORVANE_BRIDGE_PRIVATE_KEY} -pubout
            -out ${_orvane_default_public}
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVANE_BRIDGE_PUBLIC_KEY})

execute_process(
  COMMAND ${ORVANE_OPENSSL} rsa -pubin -in ${ORVANE_BRIDGE_PUBLIC_KEY} -noout -modulus -text
  OUTPUT_VARIABLE _orvane_key_text COMMAND_ERROR_IS_FATAL ANY ERROR_QUIET)
string(REGEX MATCH "Modulus=([0-9A-F]+)" _ "${_orvane_key_text}")
set(_orvane_modulus "${CMAKE_MATCH_1}")
string(REGEX MATCH "Exponent: ([0-9]+)" _ "${_orvane_key_text}")
set(_orvane_exponent "${CMAKE_MATCH_1}")
string(REGEX MATCH "\\(([0-9]+) bit\\)" _ "${_orvane_key_text}")
set(_orvane_bits "${CMAKE_MATCH_1}")
if(NOT _orvane_modulus OR NOT _orvane_exponent OR NOT _orvane_bits OR _orvane_bits GREATER 2048)
  message(FATAL_ERROR "${ORVANE_BRIDGE_PUBLIC_KEY} is not an RSA public key of at most 2048 bits")
endif()

# Big-endian bytes as C initialisers: "0xC3, 0x1F, ...".
function(_orvane_c_bytes hex out)
  string(LENGTH "${hex}" _length)
  math(EXPR _odd "${_length} % 2")
  if(_odd)
    set(hex "0${hex}")
  endif()
  string(REGEX REPLACE "([0-9A-Fa-f][0-9A-Fa-f])" "0x\\1, " _bytes "${hex}")
  set(${out} "${_bytes}" PARENT_SCOPE)
endfunction()
math(EXPR _orvane_exponent_hex "${_orvane_exponent}" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x" "" _orvane_exponent_hex "${_orvane_exponent_hex}")
_orvane_c_bytes("${_orvane_modulus}" ORVANE_BRIDGE_KEY_MODULUS_BYTES)
_orvane_c_bytes("${_orvane_exponent_hex}" ORVANE_BRIDGE_KEY_EXPONENT_BYTES)
set(ORVANE_BRIDGE_KEY_BITS ${_orvane_bits})
configure_file(${CMAKE_CURRENT_LIST_DIR}/bridge_key_data.h.in
  ${CMAKE_BINARY_DIR}/generated/bridge_key_data.h @ONLY)
