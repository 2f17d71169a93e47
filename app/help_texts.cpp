// The help line of every help slot; 22 slots have no button and no text.
#include "app/app.h"

// Holds three tables that tie the screen's buttons to their words. The first two run in parallel
// by help slot: create_button stores a new button's handle in help_handles at the slot its
// kButtons row names, and show_help later searches there for the clicked handle and draws the text
// with the same index. The labels have an index of their own, the label column of kButtons. PLAY,
// for example, is label 12, help slot 70 and normally handle 59. Moving an entry in either text
// table therefore means changing the matching number in kButtons too.
const char* const help_texts[HELP_SLOTS] = {
    "Z-WINDOW: H-Scroll-Button-All-Left",     // 0
    "Z-WINDOW: H-Scroll-Button-Left",         // 1
    "Z-WINDOW: H-Scroll-Button-Right",        // 2
    "Z-WINDOW: H-Scroll-Button-All-Right",    // 3
    "Z-WINDOW: V-Scroll-Button-All-Up",       // 4
    "Z-WINDOW: V-Scroll-Button-Up",           // 5
    "Z-WINDOW: V-Scroll-Button-Down",         // 6
    "Z-WINDOW: V-Scroll-Button-All-Down",     // 7
    "Z-WINDOW: Undo Button",                  // 8
    "",                                       // 9
    "F-WINDOW: H-Scroll-Button-All-Left",     // 10
    "F-WINDOW: H-Scroll-Button-Left",         // 11
    "F-WINDOW: H-Scroll-Button-Right",        // 12
    "F-WINDOW: H-Scroll-Button-All-Right",    // 13
    "F-WINDOW: V-Scroll-Button-All-Up",       // 14
    "F-WINDOW: V-Scroll-Button-Up",           // 15
    "F-WINDOW: V-Scroll-Button-Down",         // 16
    "F-WINDOW: V-Scroll-Button-All-Down",     // 17
    "F-WINDOW: Undo Button",                  // 18
    "",                                       // 19
    "",                                       // 20
    "",                                       // 21
    "DRAWING: Pixel-drawing",                 // 22
    "DRAWING: Line-drawing",                  // 23
    "DRAWING: Box-drawing",                   // 24
    "DRAWING: Bar-drawing",                   // 25
    "DRAWING: Circle-drawing",                // 26
    "DRAWING: Filled-circle-drawing",         // 27
    "TOOLS: Fill",                            // 28
    "TOOLS: Brush",                           // 29
    "TOOLS: Get-Colour",                      // 30
    "TOOLS: Text",                            // 31
    "",                                       // 32
    "",                                       // 33
    "DEFORM: BRUSH/PICTURE: X-Stretch",       // 34
    "DEFORM: BRUSH/PICTURE: Y-Stretch",       // 35
    "DEFORM: BRUSH/PICTURE: XY-Stretch",      // 36
    "DEFORM: BRUSH/PICTURE: Flip Horizontal", // 37
    "DEFORM: BRUSH/PICTURE: Flip Vertical",   // 38
    "DEFORM: BRUSH/PICTURE: Turn 90 degrees", // 39
    "DEFORM: BRUSH/PICTURE: Scroll Up",       // 40
    "DEFORM: BRUSH/PICTURE: Scroll Left",     // 41
    "DEFORM: BRUSH/PICTURE: Scroll Right",    // 42
    "DEFORM: BRUSH/PICTURE: Scroll Down",     // 43
    "DEFORM: BRUSH/PICTURE Select",           // 44
    "",                                       // 45
    "",                                       // 46
    "Zoom -",                                 // 47
    "Zoom +",                                 // 48
    "Frame -",                                // 49
    "Frame +",                                // 50
    "Speed -",                                // 51
    "Speed +",                                // 52
    "",                                       // 53
    "PICTURE: Load RAW",                      // 54
    "PICTURE: Load PCX",                      // 55
    "PICTURE: Save RAW",                      // 56
    "PICTURE: Clear",                         // 57
    "PICTURE: Undo",                          // 58
    "",                                       // 59
    "Magnify",                                // 60
    "Help",                                   // 61
    "Info",                                   // 62
    "",                                       // 63
    "",                                       // 64
    "ANIMATION: Load ASF",                    // 65
    "ANIMATION: Load RAW",                    // 66
    "ANIMATION: Clear",                       // 67
    "ANIMATION: Save ASF",                    // 68
    "ANIMATION: Save RAW",                    // 69
    "ANIMATION: Play",                        // 70
    "FRAMES: Swap",                           // 71
    "FRAMES: Copy",                           // 72
    "FRAMES: Undo",                           // 73
    "FRAMES: Add",                            // 74
    "FRAMES: Delete",                         // 75
    "FRAMES: Clear",                          // 76
    "FRAMES: Set Total",                      // 77
    "FRAMES: Set Size",                       // 78
    "FRAMES: Goto Nr.",                       // 79
    "",                                       // 80
    "",                                       // 81
    "",                                       // 82
    "",                                       // 83
    "LM Colour -",                            // 84
    "LM Colour +",                            // 85
    "RM Colour",                              // 86
    "RM Colour +",                            // 87
    "",                                       // 88
    "",                                       // 89
    "RGB: R-Value -",                         // 90
    "RGB: G-Value -",                         // 91
    "RGB: B-Value -",                         // 92
    "RGB: R-Value +",                         // 93
    "RGB: G-Value +",                         // 94
    "RGB: B-Value +",                         // 95
    "",                                       // 96
    "",                                       // 97
    "",                                       // 98
    "",                                       // 99
    "PALETTE: Spread",                        // 100
    "PALETTE: Copy",                          // 101
    "PALETTE: Swap",                          // 102
    "PALETTE: Undo",                          // 103
    "PALETTE: Remap",                         // 104
    "PALETTE: Load",                          // 105
    "PALETTE: Save",                          // 106
    "PALETTE: Default",                       // 107
};

// Starts as all zeros, being a global, and create_button writes a slot only after its button was
// made. Zero thus marks a slot without a button, and it matches no click because editor_pass calls
// show_help only for a handle other than 0. Slot and handle are different numbers: the zoom
// window's undo button has handle 9 in slot 8, slot 9 stays 0, and the next button has handle 10
// in slot 10. From there on the gaps push the two further apart, so a handle can't be used as an
// index here and show_help has to walk all the slots.
uint16_t help_handles[HELP_SLOTS];

// The labels of the text buttons; "BRUSH" has its own.
const char* const button_labels[30] = {
    "HELP",      // 0: handle 52
    "INFO",      // 1: handle 53
    "LOAD RAW",  // 2: handle 46
    "LOAD PCX",  // 3: handle 47
    "SAVE RAW",  // 4: handle 48
    "CLEAR",     // 5: handle 49
    "UNDO",      // 6: handle 50
    "LOAD ASF",  // 7: handle 54
    "LOAD RAW",  // 8: handle 55
    "CLEAR",     // 9: handle 56
    "SAVE ASF",  // 10: handle 57
    "SAVE RAW",  // 11: handle 58
    "PLAY",      // 12: handle 59
    "SWAP",      // 13: handle 60
    "COPY",      // 14: handle 61
    "UNDO",      // 15: handle 62
    "ADD",       // 16: handle 63
    "DELETE",    // 17: handle 64
    "CLEAR",     // 18: handle 65
    "SET TOTAL", // 19: handle 66
    "SET SIZE",  // 20: handle 67
    "GOTO NR.",  // 21: handle 68
    "SPREAD",    // 22: handle 79
    "COPY",      // 23: handle 80
    "SWAP",      // 24: handle 81
    "UNDO",      // 25: handle 82
    "REMAP",     // 26: handle 83
    "LOAD",      // 27: handle 84
    "SAVE",      // 28: handle 85
    "DEFAULT",   // 29: handle 86
};
