// SPDX-License-Identifier: MIT
// Writes the table of scheduler cases that tests/core/fsrs_test.cpp checks our scheduler against,
// computed by the reference package pinned in package.json (fuzz off, short-term scheduling on).
//
//   cd tools/fsrs-reference && npm ci && node make-table.mjs ../../tests/data/fsrs/reference.json
//
// The sequences come from a seeded generator, so running it again writes the same file.
import { writeFileSync } from 'node:fs';
import { fsrs, CLAMP_PARAMETERS, W17_W18_Ceiling, default_w, FSRSVersion } from 'ts-fsrs';

const out = process.argv[2];
if (!out) {
    console.error('usage: node make-table.mjs OUTPUT.json');
    process.exit(2);
}

// mulberry32: small, seeded, the same on every machine.
let seed = 0x5eed2026;
function random() {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = seed;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const between = (lo, hi) => lo + (hi - lo) * random();
const integer = (lo, hi) => Math.floor(between(lo, hi + 1));
const pick = (list) => list[Math.floor(random() * list.length)];

const ranges = CLAMP_PARAMETERS(W17_W18_Ceiling, true);

// Weights inside the ranges; the first four (initial stabilities) spread on a log scale.
function weightsInRange() {
    return ranges.map(([lo, hi], i) =>
        i < 4 ? Math.exp(between(Math.log(lo), Math.log(hi))) : between(lo, hi));
}

// Weights of which about a third lie outside their range and must be clamped.
function weightsOutOfRange() {
    return ranges.map(([lo, hi]) => {
        const width = hi - lo;
        const u = random();
        if (u < 0.15) return lo - between(0, 2 * width + 1);
        if (u < 0.3) return hi + between(0, 3 * width + 1);
        return between(lo, hi);
    });
}

// Elapsed days: same day, short, long gaps up to years, and a few fractional ones.
function elapsed() {
    const u = random();
    if (u < 0.25) return 0;
    if (u < 0.6) return integer(1, 10);
    if (u < 0.85) return integer(11, 200);
    if (u < 0.95) return integer(201, 3000);
    return Math.round(between(0.01, 6) * 100) / 100;
}

function grade() {
    const u = random();
    if (u < 0.25) return 1;
    if (u < 0.4) return 2;
    if (u < 0.85) return 3;
    return 4;
}

const retentions = [0.7, 0.8, 0.85, 0.9, 0.9, 0.9, 0.95, 0.99, 1];
const maxima = [36500, 36500, 36500, 36500, 365, 30, 1000];

const sequences = [];
for (let n = 0; n < 320; n++) {
    const kind = n < 120 ? 'default' : n < 220 ? 'in-range' : 'clamped';
    const w = kind === 'default' ? [...default_w] : kind === 'in-range' ? weightsInRange() : weightsOutOfRange();
    const retention = random() < 0.8 ? pick(retentions) : Math.round(between(0.7, 0.99) * 1e4) / 1e4;
    const maximum = pick(maxima);
    const f = fsrs({ w, request_retention: retention, maximum_interval: maximum, enable_fuzz: false });

    const reviews = [];
    let state = null;
    const length = integer(4, 24);
    for (let i = 0; i < length; i++) {
        const g = grade();
        const t = elapsed();
        // The retrievability the review meets: none before the first one.
        const r = state ? f.forgetting_curve(t, state.stability) : null;
        state = f.next_state(state, t, g);
        reviews.push([g, t, state.stability, state.difficulty, r, f.next_interval(state.stability, t)]);
    }
    const sequence = { w, retention, maximum, reviews };
    if (kind === 'clamped') sequence.clamped = [...f.parameters.w];
    sequences.push(sequence);
}

// Columns of each review: grade, elapsed days, then the state after it, the retrievability before it
// and the next interval.
const table = {
    generator: `tools/fsrs-reference/make-table.mjs, ${FSRSVersion}`,
    columns: ['grade', 'elapsedDays', 'stability', 'difficulty', 'retrievability', 'intervalDays'],
    sequences,
};
writeFileSync(out, JSON.stringify(table) + '\n');
console.log(`${out}: ${sequences.length} sequences, ${sequences.reduce((a, s) => a + s.reviews.length, 0)} reviews`);
