#pragma once
// Something that may handle a press of the device back key (DeviceBackManager asks its
// listeners in order of priority). Return true when the press was handled: no listener
// after this one is asked.

namespace Nomvale::UI {

class IDeviceBackListener {
public:
    virtual ~IDeviceBackListener() = default;
    virtual bool OnDeviceBack() = 0;

protected:
    IDeviceBackListener() = default;
    IDeviceBackListener(const IDeviceBackListener&) = default;
    IDeviceBackListener& operator=(const IDeviceBackListener&) = default;
};

}  // namespace Nomvale::UI
