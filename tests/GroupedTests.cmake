# Read by ctest (through the include file qte_grouped_tests() writes): registers a test executable's
# GoogleTest cases as ctest tests of several cases each, so that one process start (Qt, EGL, the
# sanitizers' runtime) serves many cases. Small suites next to each other share a ctest test named by its
# filter, "<Suite>.*:<Suite>.*", of at most TESTS_PER_PROCESS cases (with QTE_GROUP_PACK off, each suite
# is one test "<Suite>.*"); a suite of more than TESTS_PER_PROCESS cases is split into parts named
# "<Suite>.*#<part>/<parts>", which take its cases in turn. The list is made again whenever the
# executable is newer than it.
#
# Set by the include file: QTE_GROUP_EXECUTABLE, QTE_GROUP_TARGET, QTE_GROUP_WORKING_DIRECTORY,
# QTE_GROUP_LIST_FILE, QTE_GROUP_TESTS_PER_PROCESS, QTE_GROUP_PACK, QTE_GROUP_TIMEOUT,
# QTE_GROUP_TIMEOUT_PER_TEST, QTE_GROUP_COST_PER_TEST, QTE_GROUP_PROPERTIES (further test properties,
# a list of names and values), QTE_GROUP_SHUFFLE (each group runs its cases in a random order),
# QTE_GROUP_WHOLE_TIMEOUT (when set, one test more, "<target>.WholeShuffled", runs every case in one
# process in a random order, with that time-out) and QTE_GROUP_SETTINGS_FILE (the include file itself: new
# settings make the list again).

# A ctest test of the given cases. The filter names them; the cost and time-out grow with their number.
function(qte_write_group name filter count)
    math(EXPR timeout "${QTE_GROUP_TIMEOUT} + ${QTE_GROUP_TIMEOUT_PER_TEST} * (${count} - 1)")
    math(EXPR cost "${QTE_GROUP_COST_PER_TEST} * ${count}")
    set(properties TIMEOUT ${timeout} COST ${cost} WORKING_DIRECTORY "${QTE_GROUP_WORKING_DIRECTORY}"
                   ${QTE_GROUP_PROPERTIES})
    # The order's arguments are read each time ctest starts (below), not when the list is made.
    set(text "add_test([==[${name}]==] [==[${QTE_GROUP_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==] \${QTE_GROUP_ORDER})\n")
    string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES")
    foreach(property IN LISTS properties)
        string(APPEND text " [==[${property}]==]")
    endforeach()
    string(APPEND text ")\n")
    set(listing "${listing}${text}" PARENT_SCOPE)
endfunction()

# The groups of one suite: the whole suite, or its cases dealt out to parts in turn. A whole suite
# joins the pack of small suites being gathered (qte_flush_pack writes it) when QTE_GROUP_PACK is on,
# so that a process start serves several short suites; a death test suite keeps a process of its own,
# as its forks must come before any other suite starts a thread.
function(qte_write_suite suite)
    list(LENGTH ARGN count)
    if(count EQUAL 0)
        return()
    endif()
    if(count LESS_EQUAL QTE_GROUP_TESTS_PER_PROCESS)
        if(QTE_GROUP_PACK AND NOT suite MATCHES "DeathTest$")
            math(EXPR total "${pack_count} + ${count}")
            if(total GREATER QTE_GROUP_TESTS_PER_PROCESS)
                qte_flush_pack()
                set(total ${count})
            endif()
            list(APPEND pack_suites "${suite}.*")
            set(pack_suites "${pack_suites}" PARENT_SCOPE)
            set(pack_count ${total} PARENT_SCOPE)
        else()
            qte_write_group("${suite}.*" "${suite}.*" ${count})
        endif()
    else()
        math(EXPR parts "(${count} + ${QTE_GROUP_TESTS_PER_PROCESS} - 1) / ${QTE_GROUP_TESTS_PER_PROCESS}")
        math(EXPR last "${parts} - 1")
        foreach(part RANGE ${last})
            set(names)
            set(part_count 0)
            set(index 0)
            foreach(test IN LISTS ARGN)
                math(EXPR owner "${index} % ${parts}")
                if(owner EQUAL part)
                    list(APPEND names "${suite}.${test}")
                    math(EXPR part_count "${part_count} + 1")
                endif()
                math(EXPR index "${index} + 1")
            endforeach()
            list(JOIN names ":" filter)
            math(EXPR number "${part} + 1")
            qte_write_group("${suite}.*#${number}/${parts}" "${filter}" ${part_count})
        endforeach()
    endif()
    set(listing "${listing}" PARENT_SCOPE)
endfunction()

# The pack of small suites gathered so far, as one group named by its filter ("A.*:B.*"), so that
# `ctest -R <Suite>` still finds each suite. A macro: it empties the caller's pack, and the caller hands
# on its listing and pack.
macro(qte_flush_pack)
    if(pack_suites)
        list(JOIN pack_suites ":" filter)
        qte_write_group("${filter}" "${filter}" ${pack_count})
    endif()
    set(pack_suites)
    set(pack_count 0)
endmacro()

function(qte_list_groups)
    execute_process(COMMAND "${QTE_GROUP_EXECUTABLE}" --gtest_list_tests
                    WORKING_DIRECTORY "${QTE_GROUP_WORKING_DIRECTORY}"
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${QTE_GROUP_TARGET} could not list its tests (${status}):\n${output}${errors}")
    endif()
    set(listing "")
    set(pack_suites)
    set(pack_count 0)
    set(suite "")
    set(tests)
    string(REPLACE ";" "\\;" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    foreach(line IN LISTS lines)
        # "Suite." (a parameterized or typed suite adds "  # TypeParam = ..."), then "  Case" lines.
        if(line MATCHES "^([A-Za-z0-9_/]+)\\.( .*)?$")
            qte_write_suite("${suite}" ${tests})
            set(suite "${CMAKE_MATCH_1}")
            set(tests)
        elseif(line MATCHES "^  ([A-Za-z0-9_/]+)( .*)?$" AND suite)
            list(APPEND tests "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    qte_write_suite("${suite}" ${tests})
    qte_flush_pack()
    file(WRITE "${QTE_GROUP_LIST_FILE}" "${listing}")
endfunction()

if(NOT EXISTS "${QTE_GROUP_EXECUTABLE}")
    # Not built: one failing test says so, as the cases are unknown.
    add_test("${QTE_GROUP_TARGET}_NOT_BUILT" "${QTE_GROUP_TARGET}_NOT_BUILT")
    return()
endif()
if(NOT EXISTS "${QTE_GROUP_LIST_FILE}" OR "${QTE_GROUP_EXECUTABLE}" IS_NEWER_THAN "${QTE_GROUP_LIST_FILE}"
   OR "${QTE_GROUP_SETTINGS_FILE}" IS_NEWER_THAN "${QTE_GROUP_LIST_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${QTE_GROUP_LIST_FILE}")
    qte_list_groups()
endif()
# A shuffled group's order: gtest prints the seed it took ("Randomizing tests' orders with a seed of N"),
# and QTE_TEST_SHUFFLE_SEED=N gives that order again.
set(QTE_GROUP_SHUFFLED --gtest_shuffle)
if(NOT "$ENV{QTE_TEST_SHUFFLE_SEED}" STREQUAL "")
    list(APPEND QTE_GROUP_SHUFFLED "--gtest_random_seed=$ENV{QTE_TEST_SHUFFLE_SEED}")
endif()
set(QTE_GROUP_ORDER)
if(QTE_GROUP_SHUFFLE)
    set(QTE_GROUP_ORDER ${QTE_GROUP_SHUFFLED})
endif()
include("${QTE_GROUP_LIST_FILE}")
# Every case in one process, shuffled whatever the groups do; the seed is printed first as above. It starts
# among the first, as the longest test.
if(NOT "${QTE_GROUP_WHOLE_TIMEOUT}" STREQUAL "")
    add_test("${QTE_GROUP_TARGET}.WholeShuffled" "${QTE_GROUP_EXECUTABLE}" ${QTE_GROUP_SHUFFLED})
    set_tests_properties("${QTE_GROUP_TARGET}.WholeShuffled" PROPERTIES TIMEOUT ${QTE_GROUP_WHOLE_TIMEOUT}
                         COST 100000 WORKING_DIRECTORY "${QTE_GROUP_WORKING_DIRECTORY}" ${QTE_GROUP_PROPERTIES})
endif()
