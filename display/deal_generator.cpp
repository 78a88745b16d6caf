/*
 * Hands out one generator, made on first use, for the whole program.
 */
#include "display/deal_generator.hpp"

DealGenerator& dealGenerator() {
    static DealGenerator generator;
    return generator;
}
