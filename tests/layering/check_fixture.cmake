# Runs the layering check over a tree that breaks each rule once and allows what the rules allow,
# and fails unless it reports exactly the listed breaks.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/fixture -P ${LAYERING}
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the layering check passed a tree that breaks it")
endif()
string(REGEX MATCHALL "\n    [^\n]+" reported "${output}")
list(TRANSFORM reported REPLACE "^\n    " "")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/broken.txt expected)
if(NOT reported STREQUAL expected)
  list(JOIN reported "\n  " got)
  list(JOIN expected "\n  " want)
  message(FATAL_ERROR "the layering check reported\n  ${got}\nbut the fixture breaks\n  ${want}")
endif()
