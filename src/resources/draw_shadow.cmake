# Draws the shadow edge's image: a soft black shadow, 16 x 16, whose border
# bands are the shadow's margins (left 5, top 3, right 5, bottom 7). Each
# band fades out towards the image's edge; the middle rows and columns are
# the same all along, so stretching them keeps the shadow even. Alpha is
# the product of a horizontal and a vertical ramp, so the corners fade both
# ways.
set(_ramp_x "min(1,min((i+1)/6,(w-i)/6))")
set(_ramp_y "min(1,min((j+1)/4,(h-j)/8))")
execute_process(
  COMMAND ${MAGICK} -size 16x16 xc:black -alpha set -channel A
    -fx "0.42*pow(${_ramp_x}*${_ramp_y},1.5)" +channel
    -define png:exclude-chunks=date,time PNG32:${OUTPUT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not draw the shadow image (${result})")
endif()
