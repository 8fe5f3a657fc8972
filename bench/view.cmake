# The view's own paint (OnDraw) at three model sizes, and a batch step (Next
# Mode + Save Bitmap) beside a repaint, through a window of the module.
kinor_bench(view_paint_bench view_paint_bench.cpp)
kinor_link_module(view_paint_bench)
