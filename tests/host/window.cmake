# The window front end's parts that need no display.
if(TARGET host_window)
  vellumark_test(window_tests
    SOURCES window_click_test.cpp window_dos_directory_test.cpp window_end_test.cpp window_keymap_test.cpp screen_watch_test.cpp window_pacing_test.cpp window_scaler_test.cpp window_screenshot_test.cpp window_surface_test.cpp
    LIBS host_window test_support)
endif()
