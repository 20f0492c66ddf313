#pragma once
// Marker for data handed to a panel when it is shown (Panel::Show(panelData)). Nothing in
// the game implements it yet; callers pass none.

namespace Nomvale::UI {

class IPanelData {
public:
    virtual ~IPanelData() = default;

protected:
    IPanelData() = default;
    IPanelData(const IPanelData&) = default;
    IPanelData& operator=(const IPanelData&) = default;
};

}  // namespace Nomvale::UI
