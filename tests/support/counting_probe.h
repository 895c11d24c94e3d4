#pragma once

#include "io_error.h"
#include "text_file.h"

namespace trasa::test {

// Counts the text-file operations and makes the one numbered `failAt` fail (0: none fails).
class CountingProbe : public IoProbe {
public:
    static constexpr int kInjectedError = 29;

    explicit CountingProbe(int failAt = 0) : failAt_(failAt) {}
    void beforeOperation() override {
        if (++count_ == failAt_)
            throw EInOutError(kInjectedError);
    }
    int count() const { return count_; }

private:
    int failAt_;
    int count_ = 0;
};

} // namespace trasa::test
