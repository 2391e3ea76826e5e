#pragma once

namespace quorvane {

// The cores this process may run on (its CPU affinity), at least one.
unsigned AvailableCores();

// The encoder instances each of `jobs` files converted at once gets, so that together they
// use every core without running more encoders than cores: at least one each.
unsigned EncoderInstancesPerJob(unsigned jobs);

}  // namespace quorvane
