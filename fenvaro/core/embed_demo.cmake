# Writes OUT, a C++ source holding the demo script IN as one string.
file(READ ${IN} sql)
file(WRITE ${OUT} "namespace fenvaro::core {\nextern const char* const kDemoScript;\nconst char* const kDemoScript = R\"DEMO_SQL(${sql})DEMO_SQL\";\n}\n")
