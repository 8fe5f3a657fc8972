# The view's own paint (OnDraw) at three model sizes, and a batch step (Next
# Mode + Save Bitmap) beside a repaint, through a window of the module.
kinor_bench(view_paint_bench view_paint_bench.cpp)
kinor_link_module(view_paint_bench)
# Output AVI File at 1280 x 960 beside the paint rate, and the read-back
# formats, through a window of the module on the demonstration model.
kinor_bench(view_video_bench view_video_bench.cpp)
kinor_link_module(view_video_bench)
target_compile_definitions(view_video_bench PRIVATE KINOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
