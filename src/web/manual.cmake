# The manual page as a page of its own beside Quib's, for its "How to play" link.
# cmake -DMANDOC=... -DMANUAL=... -DOUTPUT=... -P manual.cmake
execute_process(COMMAND ${MANDOC} -Thtml -Ofragment ${MANUAL} OUTPUT_VARIABLE body RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "mandoc could not read ${MANUAL}")
endif()
file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>How to play Ｑｕｉｂ</title>
<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"icon-32.png\">
<style>
  body { margin: 0 auto; padding: 1em; max-width: 44em; font: 16px/1.5 sans-serif; color: #1d2624; background: #f4f1ea; }
  table.head, table.foot { width: 100%; color: #5b6e6a; font-size: 13px; }
  .head-vol { text-align: center; } .head-rtitle, .foot-os { text-align: right; }
  h1 { font-size: 1.1em; margin: 1.5em 0 0.5em; } h2 { font-size: 1em; }
  a.permalink { color: inherit; text-decoration: none; }
  dl.Bl-tag dt { font-weight: bold; } dl.Bl-tag dd { margin-left: 2em; }
</style>
</head>
<body>
${body}</body>
</html>
")
