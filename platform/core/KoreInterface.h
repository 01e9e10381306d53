#pragma once

namespace kore {

// Base of every plug-in interface the application loads.
class Interface {
public:
    virtual ~Interface();
};

} // namespace kore
