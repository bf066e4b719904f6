# Fills the install locations into the HKLM seed, at install time:
#   cmake -DSEED_IN=HKLM.reg.in -DSEED_OUT=HKLM.reg -DSEED_PREFIX=/opt/qv
#         -DSEED_PRODUCT_DIR=share/qv-mirvel -DSEED_LIB_DIR=lib -P seed.cmake
# Relative folders are taken below the prefix.
foreach(var SEED_IN SEED_OUT SEED_PREFIX SEED_PRODUCT_DIR SEED_LIB_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "seed.cmake needs -D${var}=...")
  endif()
endforeach()

# An absolute folder, escaped for a quoted .reg text.
function(qv_seed_dir out dir)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${SEED_PREFIX}/${dir}")
  endif()
  string(REGEX REPLACE "/+$" "" dir "${dir}")
  string(REPLACE "\\" "\\\\" dir "${dir}")
  string(REPLACE "\"" "\\\"" dir "${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

qv_seed_dir(product "${SEED_PRODUCT_DIR}")
qv_seed_dir(lib "${SEED_LIB_DIR}")
qv_seed_dir(prefix "${SEED_PREFIX}")
file(READ "${SEED_IN}" seed)
string(REPLACE "@PRODUCT_DIR@" "${product}" seed "${seed}")
string(REPLACE "@LIB_DIR@" "${lib}" seed "${seed}")
string(REPLACE "@INSTALL_PREFIX@" "${prefix}" seed "${seed}")
file(WRITE "${SEED_OUT}" "${seed}")
