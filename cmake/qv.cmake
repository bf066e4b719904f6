# Helpers shared by every module of the build.

# qv_in_gui_folder(out): whether the folder being configured belongs to the
# windows and dialogs of the GUI programs (QV_GUI_FOLDERS).
function(qv_in_gui_folder out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(gui FALSE)
  foreach(folder ${QV_GUI_FOLDERS})
    if(rel STREQUAL folder OR rel MATCHES "^${folder}/")
      set(gui TRUE)
    endif()
  endforeach()
  set(${out} ${gui} PARENT_SCOPE)
endfunction()

# qv_core_target(target ...): the target is part of what the core tests
# need (the "core_checks" target builds it).
function(qv_core_target)
  set_property(GLOBAL APPEND PROPERTY QV_CORE_TARGETS ${ARGN})
endfunction()

# qv_installed(target ...): the target is part of the installation (or of
# what the main job runs from the build tree), so the "suite" target builds it.
# Outside the GUI folders it is part of what the core tests need as well.
function(qv_installed)
  set_property(GLOBAL APPEND PROPERTY QV_SUITE_TARGETS ${ARGN})
  qv_in_gui_folder(gui)
  if(NOT gui)
    qv_core_target(${ARGN})
  endif()
endfunction()

# qv_library(name [STATIC] SOURCES ... [LIBS ...] [PRIVATE_LIBS ...])
# A shared library by default; its folder is its public include root's parent,
# so code includes "platform/text/sjis.h" or "foundation/common/QVXCommon.h".
function(qv_library name)
  cmake_parse_arguments(A "STATIC;MODULE" "" "SOURCES;LIBS;PRIVATE_LIBS;INCLUDES" ${ARGN})
  if(A_STATIC)
    add_library(${name} STATIC ${A_SOURCES})
  elseif(A_MODULE)
    add_library(${name} MODULE ${A_SOURCES})
  else()
    add_library(${name} SHARED ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${A_INCLUDES})
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  if(A_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LIBS})
  endif()
  if(NOT A_STATIC)
    # A library's calls of its own functions are bound when it is linked,
    # not looked up through every library of the process when it is loaded.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions -Wl,-O1)
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    qv_installed(${name})
    # Libraries may be loaded by name, so the core tests have them all (also
    # those of the GUI folders, which qv_installed leaves out).
    qv_in_gui_folder(gui)
    if(gui)
      qv_core_target(${name})
    endif()
  endif()
endfunction()

# qv_program(name SOURCES ... [LIBS ...])
function(qv_program name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  qv_installed(${name})
endfunction()

# qv_test(name [GUI] SOURCES ... [LIBS ...])
# A GoogleTest executable registered with CTest. The test main (qvtest) puts
# home, config, runtime and registry folders inside the build tree and the Qt
# platform offscreen, so that no test can touch the user's own files. Its
# tests are labelled "gui" inside the GUI folders or when GUI is given (tests
# of the programs' windows kept elsewhere), and "core" otherwise; the
# sanitized run (scripts/test --sanitize) builds and runs the core ones.
function(qv_test name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE qvtest ${A_LIBS})
  # Most of a test program's build goes into parsing the test framework's
  # and the standard headers and into optimising test code, none of its run
  # time: its sources build in batches of one unit each, unoptimised and
  # with line tables (the code under test keeps its own flags).
  if(QV_TEST_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A batch includes the sources, so GCC takes a fixture in a source's
    # anonymous namespace for one in a header.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0 -g1>)
  # Under the sanitizers the test code itself has the address checks only:
  # the undefined-behaviour checks would double its build time, and the code
  # under test keeps them.
  if(QV_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
  endif()
  qv_in_gui_folder(gui)
  if(gui OR A_GUI)
    set(label gui)
  else()
    set(label core)
    qv_core_target(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label})
endfunction()

# A libFuzzer target (configure with clang and -DQV_FUZZ=ON); the libraries
# it links are instrumented by the top-level options. Its sources are built
# one by one: a target takes sources of several libraries, whose file-local
# names may meet in one batch. The build target fuzz_targets builds them all.
function(qv_fuzz name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  add_dependencies(fuzz_targets ${name})
endfunction()
