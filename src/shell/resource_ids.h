/* Resource identifiers shared by the program and its resource script. Plain
   macros: the resource compiler reads this file too. */
#ifndef MORVISH_SHELL_RESOURCE_IDS_H
#define MORVISH_SHELL_RESOURCE_IDS_H

#define MORVISH_ICON 1         /* the window's icon, ICON */
#define MORVISH_ICON_FILE 101  /* the same icon file's bytes, RCDATA: the source of the tray icon */

#endif
