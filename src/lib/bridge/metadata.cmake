# Compiles the declaration stub with the rustc that will load the library and
# takes from the proc-macro library it writes the metadata section and the
# crate identifier that both exported symbol names carry.
#
# Inputs: RUSTC, STUB_DIR, OUT_DIR, OBJCOPY, NM.
# Outputs: OUT_DIR/metadata.bin and OUT_DIR/crate_id.h.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY ${OUT_DIR})

# Runs at every build: the stub is compiled again only when the compiler or
# the stub changed, and the outputs are rewritten only when their contents
# change, so that nothing that depends on them rebuilds needlessly.
execute_process(COMMAND ${RUSTC} -vV OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot run ${RUSTC}")
endif()
file(SHA256 ${STUB_DIR}/lib.rs stub_hash)
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} script_hash)
set(stamp "${RUSTC}\n${version}${stub_hash}\n${script_hash}\n")
set(stamp_file ${OUT_DIR}/stub.stamp)
if(EXISTS ${stamp_file} AND EXISTS ${OUT_DIR}/metadata.bin AND EXISTS ${OUT_DIR}/crate_id.h)
  file(READ ${stamp_file} old_stamp)
  if(old_stamp STREQUAL stamp)
    return()
  endif()
endif()

# Writes content to file unless it already holds exactly that.
function(write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

set(stub ${OUT_DIR}/libzorvane_stub.so)
execute_process(
  COMMAND ${RUSTC} --crate-name zorvane --crate-type proc-macro --edition 2021
          -C metadata=zorvane -C opt-level=0
          --remap-path-prefix=${STUB_DIR}=zorvane
          -o ${stub} ${STUB_DIR}/lib.rs
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "compiling the declaration stub with ${RUSTC} failed")
endif()

execute_process(
  COMMAND ${OBJCOPY} --dump-section .rustc=${OUT_DIR}/metadata.new ${stub} ${OUT_DIR}/stub.tmp
  RESULT_VARIABLE rc)
file(REMOVE ${OUT_DIR}/stub.tmp)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no .rustc section in ${stub}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT_DIR}/metadata.new
                        ${OUT_DIR}/metadata.bin)
file(REMOVE ${OUT_DIR}/metadata.new)

execute_process(COMMAND ${NM} -D --defined-only ${stub} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
string(REGEX MATCH "rust_metadata_zorvane_([0-9a-f]+)" found "${symbols}")
if(NOT rc EQUAL 0 OR NOT found)
  message(FATAL_ERROR "no metadata symbol in ${stub}")
endif()
set(id ${CMAKE_MATCH_1})
string(LENGTH "${id}" id_length)
if(NOT id_length EQUAL 16 OR NOT symbols MATCHES "__rustc_proc_macro_decls_${id}__")
  message(FATAL_ERROR "unexpected crate identifier '${id}' in ${stub}")
endif()

set(header "// Generated from the declaration stub compiled by ${RUSTC}.
#pragma once
#define ZORVANE_CRATE_ID \"${id}\"
#define ZORVANE_METADATA_FILE \"${OUT_DIR}/metadata.bin\"
")
write_if_changed(${OUT_DIR}/crate_id.h "${header}")
file(WRITE ${stamp_file} "${stamp}")
