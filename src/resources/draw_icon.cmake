# Draws the program icon: an orange rounded tile holding a white gift box,
# at every size Windows asks for.
execute_process(
  COMMAND ${MAGICK} -size 256x256 xc:none
    -fill "#FF7A1A" -draw "roundrectangle 8,8 247,247 56,56"
    -fill "#FFFFFF" -draw "roundrectangle 56,104 200,208 10,10"
    -fill "#FFFFFF" -draw "roundrectangle 48,80 208,112 8,8"
    -fill "#FF7A1A" -draw "rectangle 120,80 136,208"
    -fill none -stroke "#FFFFFF" -strokewidth 14
    -draw "ellipse 106,66 22,16 0,360" -draw "ellipse 150,66 22,16 0,360"
    -define icon:auto-resize=256,64,48,32,24,16
    ${OUTPUT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not draw the icon (${result})")
endif()
