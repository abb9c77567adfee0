/*
 * Joins the process number, a count kept across calls and 32 random bits into one name ending.
 */
#include "host/temporary_name.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>

std::string temporaryNameTail(unsigned long process) {
  static std::atomic<unsigned> count{0};
  static std::mutex randomLock;
  static std::mt19937_64 random{std::random_device{}()};
  std::uint64_t part;
  {
    // Drawing a number changes the generator, which all threads share.
    std::lock_guard<std::mutex> hold(randomLock);
    part = random();
  }
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%lu-%u-%08llx.tmp", process, count.fetch_add(1),
                static_cast<unsigned long long>(part & 0xFFFFFFFFu));
  return tail;
}
