# Makes one man page from the user's manual: the page's own frame (its name
# line, synopsis and references), with the manual's sections the page names, in that
# order, turned into roff by go-md2man. The manual stays the one
# text users read, in the help window and in man alike.
#
#   cmake -DMANUAL=... -DHEAD=... -DSECTIONS="## 操作部|### 大きさ" -DINTRO=ON|OFF
#         -DTITLE=ONDULA -DVERSION=... -DDATE=... -DMD2MAN=... -DOUTPUT=... -P manpage.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${MANUAL} manual)
file(READ ${HEAD} page)

# The text between the manual's title and its first section is its
# introduction. A section runs from its heading to the next of its level or
# above; a level-three one stands in the page as a section of its own.
string(FIND "${manual}" "\n## " first)
string(FIND "${manual}" "\n" title_end)
math(EXPR intro_length "${first} - ${title_end}")
set(body "")
if(INTRO)
  string(SUBSTRING "${manual}" ${title_end} ${intro_length} body)
endif()
string(REPLACE "|" ";" SECTIONS "${SECTIONS}")
foreach(wanted ${SECTIONS})
  string(FIND "${manual}" "\n${wanted}\n" begin)
  if(begin LESS 0)
    message(FATAL_ERROR "${MANUAL} has no section \"${wanted}\" for the man page ${OUTPUT}")
  endif()
  math(EXPR begin "${begin} + 1")
  string(SUBSTRING "${manual}" ${begin} -1 section)
  string(LENGTH "${section}" end)
  set(ends "\n## ")
  if(wanted MATCHES "^### ")
    list(APPEND ends "\n### ")
  endif()
  foreach(next ${ends})
    string(SUBSTRING "${section}" 1 -1 after_heading)
    string(FIND "${after_heading}" "${next}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      if(at LESS end)
        set(end ${at})
      endif()
    endif()
  endforeach()
  string(SUBSTRING "${section}" 0 ${end} section)
  string(REGEX REPLACE "^###" "##" section "${section}")
  string(APPEND body "\n${section}\n")
endforeach()
string(REPLACE "{{sections}}" "${body}" page "${page}")

file(WRITE ${OUTPUT}.md "${page}")
execute_process(COMMAND ${MD2MAN} -in ${OUTPUT}.md -out ${OUTPUT}.body RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "go-md2man failed on ${OUTPUT}.md")
endif()
file(READ ${OUTPUT}.body roff)
# groff breaks lines only at spaces, and Japanese has none: give it a place
# to break (\:, which prints nothing) after each punctuation mark and before
# each opening bracket, and set the text ragged right so that no line is
# stretched between words.
foreach(mark "、" "。" "）" "」" "：")
  string(REPLACE "${mark}" "${mark}\\:" roff "${roff}")
endforeach()
foreach(mark "（" "「")
  string(REPLACE "${mark}" "\\:${mark}" roff "${roff}")
endforeach()
string(REPLACE ".nh\n" ".nh\n.ad l\n" roff "${roff}")
file(WRITE ${OUTPUT} ".TH ${TITLE} 1 \"${DATE}\" \"Ondula ${VERSION}\" \"ユーザーコマンド\"\n${roff}")
file(REMOVE ${OUTPUT}.body)
