# The project's test code-signing kit: a certificate chain made at build time
# with openssl and Authenticode signing with osslsigncode. Keys and
# certificates are generated into the build tree, never kept in the source.
# Include it wherever modules are signed, native or Windows build alike.
#
# orvane_test_pki()
#   Defines, once per build tree, the target orvane_test_pki, which makes
#   ${CMAKE_BINARY_DIR}/pki/ with cmake/make_test_pki.sh: a root CA and under
#   it one code-signing certificate per signer below, plus a time-stamping
#   authority ("tsa"). For each name N: N.crt, N.key and N-chain.pem (N.crt
#   then root.crt); also root.crt, root.key and pki.stamp, which changes
#   whenever the chain is made again. The functions below call it; call it
#   yourself only to use the files directly (depend on the target and on
#   ORVANE_PKI_STAMP).
#
#   Signers (the subject's CN unless told; the names are make_test_pki.sh's):
#     maker           "Vantor Corvu Technology Co., Ltd." (the default)
#     maker-alt       "Corvel Vel Software (Vantor) Company Limited"
#     other-case      maker-alt in other letter case
#     trailing-space  maker-alt followed by one space
#     contains        maker followed by " Shenzhen Branch"
#     ou-after-cn     maker, then an OU "Code Signing" after the CN
#     foreign         "Foreign Publisher Inc."
#     bmp             maker, as a BMPString
#     v1              maker, in a version 1 certificate (no extensions)
#
# orvane_sign_target(<target> [SIGNER <name>] [TIMESTAMP])
#   Signs the target's executable or DLL in place after every link
#   (POST_BUILD; written to a temporary file and moved over). The target is
#   linked again when the chain is made again, so it is never left signed by
#   a chain that no longer exists. TIMESTAMP adds an offline RFC 3161
#   time-stamp by "tsa" and carries its certificate in the signature.
#   Example, in the Windows build:
#     include(Signing)
#     add_library(chrome SHARED chrome.cpp)
#     orvane_sign_target(chrome)                      # signed as the maker
#     add_library(chrome_elf_foreign SHARED chrome_elf.cpp)
#     orvane_sign_target(chrome_elf_foreign SIGNER foreign)
#
# orvane_sign_program(<target>)
#   Signs one of the program's own executables in place after every link:
#   with the deployment's certificate when ORVANE_SIGNING_CERT and
#   ORVANE_SIGNING_KEY are set (both, or neither), else as the test kit's
#   maker, like the stand-ins. ORVANE_SIGNING_CERT is a PEM file holding the
#   code-signing certificate and then the rest of its chain; ORVANE_SIGNING_KEY
#   its private key (PEM, unencrypted). Both are read at build time and never
#   copied into the build tree.
#
# orvane_sign_file(IN <file> OUT <file> [SIGNER <name>] [TIMESTAMP]
#                  [DEPENDS <file-or-target>...])
#   A custom command that makes OUT, a signed copy of IN (IN may be made by
#   another custom command, or name DEPENDS for it). Something must depend
#   on OUT, such as add_custom_target(... ALL DEPENDS <OUT>...).
include_guard(GLOBAL)

find_program(ORVANE_OPENSSL openssl REQUIRED)
find_program(ORVANE_OSSLSIGNCODE osslsigncode REQUIRED)

set(ORVANE_PKI_DIR ${CMAKE_BINARY_DIR}/pki CACHE INTERNAL "The build's test code-signing chain")
set(ORVANE_PKI_STAMP ${ORVANE_PKI_DIR}/pki.stamp CACHE INTERNAL "")
set(ORVANE_PKI_SIGNERS maker maker-alt other-case trailing-space contains ou-after-cn foreign
    bmp v1 CACHE INTERNAL "Signer names of the test chain")
set(ORVANE_SIGNING_SCRIPTS ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

function(orvane_test_pki)
  if(TARGET orvane_test_pki)
    return()
  endif()
  set(script ${ORVANE_SIGNING_SCRIPTS}/make_test_pki.sh)
  add_custom_command(OUTPUT ${ORVANE_PKI_STAMP}
    COMMAND ${script} ${ORVANE_PKI_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${ORVANE_PKI_STAMP}
    DEPENDS ${script}
    COMMENT "Making the test code-signing chain in ${ORVANE_PKI_DIR}"
    VERBATIM)
  add_custom_target(orvane_test_pki DEPENDS ${ORVANE_PKI_STAMP})
endfunction()

# The signer argument checked at configure time, "maker" when none is given.
function(_orvane_signer_or_default out signer)
  if(NOT signer)
    set(signer maker)
  endif()
  if(NOT signer IN_LIST ORVANE_PKI_SIGNERS)
    message(FATAL_ERROR "Unknown test signer '${signer}'; known: ${ORVANE_PKI_SIGNERS}")
  endif()
  set(${out} ${signer} PARENT_SCOPE)
endfunction()

function(orvane_sign_target target)
  cmake_parse_arguments(S "TIMESTAMP" "SIGNER" "" ${ARGN})
  _orvane_signer_or_default(signer "${S_SIGNER}")
  set(timestamp)
  if(S_TIMESTAMP)
    set(timestamp TIMESTAMP)
  endif()
  orvane_test_pki()
  add_dependencies(${target} orvane_test_pki)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ORVANE_PKI_STAMP})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${ORVANE_SIGNING_SCRIPTS}/sign_file.sh ${ORVANE_PKI_DIR} ${signer}
            $<TARGET_FILE:${target}> $<TARGET_FILE:${target}> ${timestamp}
    COMMENT "Signing ${target} as ${signer}"
    VERBATIM)
endfunction()

set(ORVANE_SIGNING_CERT "" CACHE FILEPATH
    "The deployment's code-signing certificate chain (PEM) for the program; empty: the test kit's maker")
set(ORVANE_SIGNING_KEY "" CACHE FILEPATH "The private key (PEM) of ORVANE_SIGNING_CERT")

function(orvane_sign_program target)
  if(NOT ORVANE_SIGNING_CERT AND NOT ORVANE_SIGNING_KEY)
    orvane_sign_target(${target})
    return()
  endif()
  foreach(file ORVANE_SIGNING_CERT ORVANE_SIGNING_KEY)
    if(NOT ${file} OR NOT EXISTS "${${file}}")
      message(FATAL_ERROR "${file} must name an existing file when the other is set ('${${file}}')")
    endif()
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ORVANE_SIGNING_CERT} ${ORVANE_SIGNING_KEY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${ORVANE_SIGNING_SCRIPTS}/sign_file.sh --own ${ORVANE_SIGNING_CERT} ${ORVANE_SIGNING_KEY}
            $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>
    COMMENT "Signing ${target} with the deployment's certificate"
    VERBATIM)
endfunction()

function(orvane_sign_file)
  cmake_parse_arguments(S "TIMESTAMP" "IN;OUT;SIGNER" "DEPENDS" ${ARGN})
  if(NOT S_IN OR NOT S_OUT)
    message(FATAL_ERROR "orvane_sign_file needs IN and OUT")
  endif()
  _orvane_signer_or_default(signer "${S_SIGNER}")
  set(timestamp)
  if(S_TIMESTAMP)
    set(timestamp TIMESTAMP)
  endif()
  orvane_test_pki()
  get_filename_component(name ${S_OUT} NAME)
  add_custom_command(OUTPUT ${S_OUT}
    COMMAND ${ORVANE_SIGNING_SCRIPTS}/sign_file.sh ${ORVANE_PKI_DIR} ${signer}
            ${S_IN} ${S_OUT} ${timestamp}
    DEPENDS ${S_IN} ${ORVANE_PKI_STAMP} orvane_test_pki
            ${ORVANE_SIGNING_SCRIPTS}/sign_file.sh ${S_DEPENDS}
    COMMENT "Signing ${name} as ${signer}"
    VERBATIM)
endfunction()
