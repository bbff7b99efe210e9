// Resource identifiers shared by the .rc script and the code.
#pragma once

#define IDI_PROGRAM     1
#define IDB_BACKGROUND  101
#define IDM_LISTMENU    201
