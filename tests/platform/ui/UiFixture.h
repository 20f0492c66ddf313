#pragma once
// A headless engine with drawing (a 1280×720 surface), physics, input and the interface
// controls installed, plus helpers to build canvases and images and to drive the pointer
// through Input's injection, one frame per step as the automation driver does.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/PlatformConfig.h"
#include "platform/input/Input.h"
#include "platform/input/InstallInput.h"
#include "platform/input/PointerEvent.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Canvas.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/render/Screen.h"
#include "platform/scene/RectTransform.h"

namespace nvtest {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlatformConfig config;
        config.headless = true;
        std::string error;
        ASSERT_TRUE(platform::installGraphics(*engine, config, error)) << error;
        platform::installPhysics(*engine, config);
        platform::installInput(*engine, config);
    }

    platform::Input& input() { return *platform::Input::current(); }

    // A root canvas covering the screen (sized by the drawing system each frame).
    platform::GameObject& canvas(const std::string& name, int sortingOrder = 0) {
        platform::GameObject& o = scene().createObject(name, nullptr, true);
        o.addComponent<platform::Canvas>().setSortingOrder(sortingOrder);
        frames(1);
        return o;
    }
    // An object with a RectTransform under `parent`, its centre `centre` pixels from the
    // parent's centre.
    platform::GameObject& rect(const std::string& name, platform::GameObject& parent, platform::Vec2 centre,
                               platform::Vec2 size) {
        platform::GameObject& o = scene().createObject(name, &parent, true);
        platform::RectTransform& rt = *o.rectTransform();
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(centre);
        return o;
    }
    platform::GameObject& image(const std::string& name, platform::GameObject& parent, platform::Vec2 centre,
                                platform::Vec2 size) {
        platform::GameObject& o = rect(name, parent, centre, size);
        o.addComponent<platform::Image>();
        return o;
    }
    // Where an object shows on screen (centre of its rectangle, or of its collider).
    platform::Vec2 screenOf(const platform::GameObject& o) {
        const std::optional<platform::Vec2> p = platform::screenPointOf(o);
        EXPECT_TRUE(p.has_value()) << o.name() << " is not on screen";
        return p.value_or(platform::Vec2{});
    }

    void press(platform::Vec2 p) {
        input().injectPointerDown(p);
        frames(1);
    }
    void moveTo(platform::Vec2 p) {
        input().injectPointerMove(p);
        frames(1);
    }
    void release() {
        input().injectPointerUp();
        frames(1);
    }
    void tap(platform::Vec2 p) {
        press(p);
        release();
    }
    // Press at `from`, move to `to` in `steps` frames, release there.
    void drag(platform::Vec2 from, platform::Vec2 to, int steps = 10) {
        press(from);
        for (int i = 1; i <= steps; ++i) moveTo(platform::Vec2::lerp(from, to, float(i) / float(steps)));
        release();
    }
};

// The journal with runs of the same entry written once ("a:drag" ×10 → "a:drag").
inline std::vector<std::string> collapsed(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const std::string& s : journal)
        if (out.empty() || out.back() != s) out.push_back(s);
    return out;
}

// Writes every pointer hook it receives as "<label>:<hook>" into a journal.
class PointerProbe : public platform::Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::vector<platform::PointerEvent> events;
    void OnPointerDown(const platform::PointerEvent& e) override { note("down", e); }
    void OnPointerDrag(const platform::PointerEvent& e) override { note("drag", e); }
    void OnPointerUp(const platform::PointerEvent& e) override { note("up", e); }
    void OnPointerClick(const platform::PointerEvent& e) override { note("click", e); }

private:
    void note(const char* what, const platform::PointerEvent& e) {
        events.push_back(e);
        if (journal) journal->push_back(label + ":" + what);
    }
};

}  // namespace nvtest
