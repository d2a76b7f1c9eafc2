// Undefined behaviour on purpose (a signed overflow, then a float that no int can hold): a
// sanitized build must stop at the first report instead of carrying on.
#include <climits>
#include <cstdio>

int main(int argc, char** argv) {
  volatile int big = INT_MAX;
  const int sum = big + argc;
  volatile double huge = 1e20;
  const int cast = static_cast<int>(huge * argc);
  std::printf("carried on past undefined behaviour (%d, %d)\n", sum, cast);
  return 0;
}
