#pragma once

namespace Brindle::Miscellaneous {

/// A component with an initialisation step that an Initializater above it runs on demand.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    /// The initialisation step; may run more than once.
    virtual void Initialize() = 0;
};

} // namespace Brindle::Miscellaneous
