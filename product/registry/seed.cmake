# Fills the installation's folders into the HKLM seed:
#   cmake -DSEED_IN=HKLM.reg.in -DSEED_OUT=HKLM.reg
#         -DSEED_PRODUCT_DIR=share/qv-mirvel -DSEED_LIB_DIR=lib -P seed.cmake
# A relative folder is written below the installation token, which the
# registry reads as the installation's own folder, so that a moved or copied
# installation keeps working; an absolute one is written as it is.
foreach(var SEED_IN SEED_OUT SEED_PRODUCT_DIR SEED_LIB_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "seed.cmake needs -D${var}=...")
  endif()
endforeach()

# A folder, escaped for a quoted .reg text.
function(qv_seed_dir out dir)
  if(NOT IS_ABSOLUTE "${dir}")
    if(dir STREQUAL "" OR dir STREQUAL ".")
      set(dir "%INSTALLDIR%")
    else()
      set(dir "%INSTALLDIR%/${dir}")
    endif()
  endif()
  string(REGEX REPLACE "/+$" "" dir "${dir}")
  string(REPLACE "\\" "\\\\" dir "${dir}")
  string(REPLACE "\"" "\\\"" dir "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

qv_seed_dir(product "${SEED_PRODUCT_DIR}")
qv_seed_dir(lib "${SEED_LIB_DIR}")
qv_seed_dir(prefix "")
file(READ "${SEED_IN}" seed)
string(REPLACE "@PRODUCT_DIR@" "${product}" seed "${seed}")
string(REPLACE "@LIB_DIR@" "${lib}" seed "${seed}")
string(REPLACE "@INSTALL_PREFIX@" "${prefix}" seed "${seed}")
file(WRITE "${SEED_OUT}" "${seed}")
