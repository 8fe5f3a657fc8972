#include "engine/key_bindings.h"

#include <gtest/gtest.h>

#include "interface/command_ids.h"

namespace kinor {
namespace {

TEST(KeyTables, LettersActAlikeInBothCases) {
    for (unsigned letter = 'a'; letter <= 'z'; ++letter)
        EXPECT_EQ(character_key_binding(letter), character_key_binding(letter - 'a' + 'A'))
            << static_cast<char>(letter);
    EXPECT_EQ(character_key_binding('S'), character_key_binding('w'));
}

TEST(KeyTables, RoutedCommandsAndUnboundKeys) {
    struct Case {
        KeyBinding binding;
        KeyBinding expected;
    };
    const Case cases[] = {
        {character_key_binding('0'), {KeyAction::command, cmd::display_node}},
        {character_key_binding('c'), {KeyAction::command, cmd::display_part}},
        {character_key_binding('T'), {KeyAction::command, cmd::projection}},
        {character_key_binding('1'), {KeyAction::static_shape, view_positive_shape}},
        {character_key_binding('2'), {KeyAction::static_shape, view_two_direction_shape}},
        {character_key_binding('3'), {KeyAction::static_shape, view_negative_shape}},
        {character_key_binding('4'), {KeyAction::static_shape, view_trace}},
        {virtual_key_binding(key::escape), {KeyAction::command, cmd::display_whole}},
        {virtual_key_binding(key::f5), {KeyAction::command, cmd::open_animation_file}},
        {character_key_binding('q'), {}},
        {character_key_binding('5'), {}},
        {virtual_key_binding(0x70), {}},  // F1 is not the view's
    };
    for (const Case& c : cases) EXPECT_EQ(c.binding, c.expected);
}

struct Keys : ::testing::Test {
    AnimationModel model;
    int reloads = 0;

    void SetUp() override {
        model.view_mode = view_animation;
        model.timer_running = 1;
        model.mode_count = 10;
        model.current_mode = 9;
    }
    ViewEffect press(unsigned character) {
        return apply_key_binding(model, character_key_binding(character), character,
                                 [this] { ++reloads; });
    }
    ViewEffect press_key(unsigned code) {
        return apply_key_binding(model, virtual_key_binding(code), 0, [this] { ++reloads; });
    }
};

TEST_F(Keys, NextModeKeyWrapsToOneAndActsInEveryViewMode) {
    model.layout = layout_multi_mode;
    EXPECT_TRUE(press('N').repaint);
    EXPECT_EQ(model.current_mode, 1);  // the Next Mode command would give 3
    EXPECT_EQ(model.timer_running, 0);
    model.view_mode = view_structure;
    model.layout = layout_single;
    press('n');
    EXPECT_EQ(model.current_mode, 2);
}

TEST_F(Keys, PreviousModeKeyOnlyInShapeAndAnimationModes) {
    model.current_mode = 1;
    model.view_mode = view_node_numbers;
    EXPECT_FALSE(press('p').repaint);
    EXPECT_EQ(model.current_mode, 1);
    model.view_mode = view_animation;
    press('P');
    EXPECT_EQ(model.current_mode, 10);
}

TEST_F(Keys, SpeedKeysWorkInAnyViewModeWithoutRepaint) {
    model.view_mode = view_positive_shape;
    model.frames_per_half_swing = 3;
    EXPECT_FALSE(press('+').repaint);
    EXPECT_EQ(model.frames_per_half_swing, 2);
    press('+');
    EXPECT_EQ(model.frames_per_half_swing, 2);
    for (int i = 0; i < 100; ++i) press('-');
    EXPECT_EQ(model.frames_per_half_swing, 102);
}

TEST_F(Keys, EnterStartsSingleViewAnimationUnlessAnimating) {
    model.layout = layout_multi_mode;
    const ViewEffect idle = press('\r');
    EXPECT_FALSE(idle.repaint);
    EXPECT_EQ(model.layout, layout_multi_mode);
    EXPECT_EQ(model.timer_running, 1);

    model.view_mode = view_trace;
    const ViewEffect effect = press('\r');
    EXPECT_TRUE(effect.repaint);
    EXPECT_EQ(effect.timer.action, TimerRequest::stop);
    EXPECT_EQ(model.view_mode, view_animation);
    EXPECT_EQ(model.layout, layout_single);
}

TEST_F(Keys, MultiModeKey) {
    model.view_mode = view_structure;
    EXPECT_TRUE(press('m').repaint);
    EXPECT_EQ(model.view_mode, view_animation);
    EXPECT_EQ(model.layout, layout_multi_mode);
    EXPECT_EQ(model.timer_running, 0);
}

TEST_F(Keys, StaticShapeKeysReloadNow) {
    EXPECT_TRUE(press('3').repaint);
    EXPECT_EQ(model.view_mode, view_negative_shape);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(model.timer_running, 1);
}

TEST_F(Keys, StepKeys) {
    press('A');
    press('a');
    press('r');
    EXPECT_EQ(model.zoom_exponent, 1.0);
    press('I');
    press('d');
    press('D');
    EXPECT_EQ(model.amplitude_exponent, -1.0);
    press_key(key::left);
    press_key(key::up);
    press_key(key::up);
    EXPECT_EQ(model.pan_x, -5.0);
    EXPECT_EQ(model.pan_y, 10.0);
    press_key(key::right);
    press_key(key::down);
    EXPECT_EQ(model.pan_x, 0.0);
    EXPECT_EQ(model.pan_y, 5.0);
}

TEST_F(Keys, F2RecoversTheGraphSize) {
    model.zoom_exponent = 3;
    model.pan_x = 5;
    const ViewEffect effect = press_key(key::f2);
    EXPECT_TRUE(effect.repaint);
    EXPECT_EQ(model.frames_per_half_swing, 5);
    EXPECT_EQ(model.zoom_exponent, 0.0);
    EXPECT_EQ(model.pan_x, 0.0);
}

TEST_F(Keys, EffectsForTheWindow) {
    EXPECT_EQ(press('0').route_command, cmd::display_node);
    EXPECT_EQ(press_key(key::escape).route_command, cmd::display_whole);
    const ViewEffect labels = press('W');
    EXPECT_TRUE(labels.toggle_mode_parameters);
    EXPECT_FALSE(labels.repaint);
    EXPECT_EQ(press('Y').forward_character, static_cast<unsigned>('Y'));
    EXPECT_FALSE(press('q').handled);
    EXPECT_EQ(model.timer_running, 1);  // none of these touched the model
}

}  // namespace
}  // namespace kinor
