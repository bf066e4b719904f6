# String lists and the password form: salted password hashes.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(qvcheck PUBLIC qvx_except PRIVATE qvx_fs PkgConfig::SODIUM)
