# Writes a template page with its head put in: cmake -DPAGE=… -DHEAD=… -DOUT=… -P AssemblePage.cmake.
# The head is kept once in page-head.htm; a page asks for it with a line of its own,
# "<!-- page head -->". The entry page asks for "<!-- page head without generator -->": the
# page output fills only its title, so a version there would stay a placeholder.
# file(READ) drops the CR of each CR LF; every line is written back with CR LF, since the page
# output splits its templates into lines at CR.
file(READ "${HEAD}" head)
file(READ "${PAGE}" page)
string(REGEX REPLACE "[^\n]*name=\"generator\"[^\n]*\n" "" head_without_generator "${head}")
# Its scripts wait for the parser there, so that its frames start loading as it meets them.
string(REPLACE "\"></script>" "\" defer></script>" head_without_generator "${head_without_generator}")
string(REPLACE "\n<!-- page head -->\n" "\n${head}" page "${page}")
string(REPLACE "\n<!-- page head without generator -->\n" "\n${head_without_generator}" page "${page}")
if(page MATCHES "<!-- page head")
  message(FATAL_ERROR "${PAGE}: a page head line of another name, or sharing its line")
endif()
string(REPLACE "\n" "\r\n" page "${page}")
file(WRITE "${OUT}" "${page}")
