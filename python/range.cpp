// range submodule: Combo, Range and the starting-hand functions.

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "python/bindings.h"
#include "python/card_texts.h"
#include "python/errors.h"
#include "python/range_object.h"
#include "waist/ruvok.h"

namespace ruvok_py {

namespace {

using RangePtr = std::unique_ptr<PyRange>;

// Wraps a handle that a creating waist call returned. With read_game the
// game is asked of the waist; a failure there releases the handle first.
RangePtr wrap(ruvok_range_t handle, PyGame game, bool read_game) {
    // The waist can report success yet leave the handle null; refusing it here keeps PyRange from
    // ever holding a null handle, which its destructor would pass to ruvok_range_destroy.
    if (handle == nullptr) throw std::runtime_error("ruvok.range: waist returned a NULL range handle");
    // The handle is owned by the PyRange before the game is asked, so the PyRange destructor is
    // what releases it if that query fails.
    auto range = std::make_unique<PyRange>(handle, game);
    if (read_game) {
        std::int32_t code = 0;
        check_status(ruvok_range_game(handle, &code));
        // The code the waist reports replaces the game passed to wrap.
        range->set_game(static_cast<PyGame>(code));
    }
    return range;
}

// Runs create(&handle) and wraps the new handle.
template <class Create>
RangePtr adopt(Create&& create, PyGame game, bool read_game) {
    // Starting null means a create that writes nothing still reaches wrap's null check.
    ruvok_range_t handle = nullptr;
    check_status(create(&handle));
    return wrap(handle, game, read_game);
}

// Calls list(out_total, masks, weights, capacity) once for the size and once
// for the combos.
template <class List>
std::vector<PyCombo> read_combos(List&& list) {
    std::int32_t total = 0;
    // Null buffers with capacity 0 ask only for the count.
    check_status(list(&total, nullptr, nullptr, 0));
    // A negative total is clamped to zero, so no buffer of negative size is made.
    std::vector<std::uint64_t> masks(static_cast<std::size_t>(std::max(total, 0)));
    std::vector<double> weights(masks.size());
    std::int32_t again = 0;
    check_status(list(&again, masks.data(), weights.data(), total));
    // Only as many combos as both calls agree on are copied, e.g. total 6 and again 4 give 4
    // combos.
    const auto count = static_cast<std::size_t>(std::max(std::min(total, again), 0));
    std::vector<PyCombo> combos(count);
    for (std::size_t i = 0; i < count; ++i) combos[i] = {masks[i], weights[i]};
    return combos;
}

// An empty range is tagged Hold'em without asking the waist.
RangePtr create_empty() { return adopt(&ruvok_range_create, PyGame::Holdem, false); }

RangePtr create_from_combos(const std::vector<PyCombo>& combos, PyGame game) {
    // The combos are split into two parallel arrays, masks[i] going with weights[i], as the waist
    // takes them.
    std::vector<std::uint64_t> masks;
    std::vector<double> weights;
    masks.reserve(combos.size());
    weights.reserve(combos.size());
    for (const PyCombo& combo : combos) {
        masks.push_back(combo.mask);
        weights.push_back(combo.weight);
    }
    const auto create = [&](ruvok_range_t* out) {
        // An empty combo list sends null pointers with a count of 0 instead of the data of an
        // empty vector.
        return ruvok_range_create_from_combos(out, static_cast<std::int32_t>(combos.size()),
                                              masks.empty() ? nullptr : masks.data(), static_cast<std::int32_t>(game),
                                              weights.empty() ? nullptr : weights.data());
    };
    // The game is the caller's; the waist is not asked for it.
    return adopt(create, game, false);
}

// strict reads Hold'em text with every character of every item used.
RangePtr from_string(const std::string& text, PyGame game, bool strict) {
    // The text goes through waist_text once, before the create lambda runs, under the name used in
    // its messages.
    const char* checked = waist_text("Range.from_string", text);
    const auto create = [&](ruvok_range_t* out) {
        // The strict and lenient parsers share one signature, so either is picked as a function
        // pointer.
        const auto read = strict ? ruvok_range_create_from_string_strict : ruvok_range_create_from_string;
        return read(out, checked, static_cast<std::int32_t>(game));
    };
    // The parsed range's game comes back from the waist through wrap.
    return adopt(create, game, true);
}

RangePtr all(PyGame game) {
    // read_game is set, so the game the waist reports for the full range is the one kept.
    return adopt([&](ruvok_range_t* out) { return ruvok_range_create_all(out, static_cast<std::int32_t>(game)); }, game,
                 true);
}

using SetOperation = std::int32_t (*)(ruvok_range_t*, ruvok_range_t, ruvok_range_t);

// Games are compared here so that a mismatch never reaches the waist.
RangePtr combine(const char* name, SetOperation operation, const PyRange& self, const PyRange& other) {
    // The message names both games, e.g. "range_union: left range is ... but right range is ...".
    if (self.game() != other.game()) {
        raise_value_error(std::string(name) + ": left range is " + game_name(self.game()) + " but right range is " +
                          game_name(other.game()) + "; both ranges must be the same game");
    }
    // After the check both games are equal, so the result takes self's.
    return adopt([&](ruvok_range_t* out) { return operation(out, self.handle(), other.handle()); }, self.game(), false);
}

RangePtr range_union(const PyRange& self, const PyRange& other) {
    return combine("range_union", &ruvok_range_union, self, other);
}

RangePtr range_intersection(const PyRange& self, const PyRange& other) {
    return combine("range_intersection", &ruvok_range_intersection, self, other);
}

RangePtr range_difference(const PyRange& self, const PyRange& other) {
    return combine("range_difference", &ruvok_range_difference, self, other);
}

// None when the text is not valid Hold'em notation.
std::optional<RangePtr> try_parse(const std::string& text) {
    // An unparsable text is told apart by the handle staying null after the call, not by its
    // status.
    ruvok_range_t handle = nullptr;
    check_status(ruvok_try_parse_range(&handle, waist_text("try_parse_range", text)));
    if (handle == nullptr) return std::nullopt;
    // Parsing is always asked for Hold'em; the game kept is the one the waist then reports.
    return wrap(handle, PyGame::Holdem, true);
}

std::vector<std::string> rank_starting_hands(double top_percent, PyGame game) {
    const auto code = static_cast<std::int32_t>(game);
    std::int32_t total = 0;
    // The first call, with no buffer and capacity 0, only reports how many names there are.
    check_status(ruvok_rank_starting_hands(&total, code, top_percent, nullptr, 0));
    // Zero or a negative count gives an empty list without a second call.
    if (total <= 0) return {};
    // Each name takes a fixed slot of RUVOK_STARTING_HAND_SLOT chars in one flat buffer.
    std::vector<char> slots(static_cast<std::size_t>(total) * RUVOK_STARTING_HAND_SLOT, '\0');
    std::int32_t again = 0;
    check_status(ruvok_rank_starting_hands(&again, code, top_percent, slots.data(), total));
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < std::min(total, again); ++i) {
        const char* slot = slots.data() + static_cast<std::size_t>(i) * RUVOK_STARTING_HAND_SLOT;
        // A name ends at the first NUL within the slot's first RUVOK_STARTING_HAND_SLOT - 1 chars,
        // so a slot without one gives that many chars and its last char is never read.
        names.emplace_back(slot, std::find(slot, slot + RUVOK_STARTING_HAND_SLOT - 1, '\0'));
    }
    return names;
}

RangePtr generate_top_percent_range(double top_percent, PyGame game) {
    const auto create = [&](ruvok_range_t* out) {
        return ruvok_generate_top_percent_range(out, static_cast<std::int32_t>(game), top_percent);
    };
    return adopt(create, game, true);
}

// The stored combos as (cards, mask, weight), the cards as text, every text
// made in one crossing.
std::vector<std::tuple<std::string, std::uint64_t, double>> combo_lines(PyRange& range) {
    // The reference is to the cached list, read through the waist only on the first call.
    const std::vector<PyCombo>& combos = range.combos();
    std::vector<std::uint64_t> masks;
    masks.reserve(combos.size());
    for (const PyCombo& combo : combos) masks.push_back(combo.mask);
    std::vector<std::string> texts = masks_texts(masks);
    std::vector<std::tuple<std::string, std::uint64_t, double>> lines;
    lines.reserve(combos.size());
    // texts is indexed in step with combos, one text per mask.
    for (std::size_t i = 0; i < combos.size(); ++i)
        lines.emplace_back(std::move(texts[i]), combos[i].mask, combos[i].weight);
    return lines;
}

}  // namespace

std::vector<ruvok_range_t> range_handles(const char* function, const std::vector<const PyRange*>& ranges) {
    std::vector<ruvok_range_t> handles;
    handles.reserve(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        // A None in the Python list arrives as a null pointer; the error names its index, e.g.
        // ranges[2].
        if (ranges[i] == nullptr)
            raise_value_error(std::string(function) + ": ranges[" + std::to_string(i) + "] is None");
        // The handles are borrowed, still owned by their PyRange objects.
        handles.push_back(ranges[i]->handle());
    }
    return handles;
}

const std::vector<PyCombo>& PyRange::combos() {
    // cached_ is set only after read_combos returns, so a failed read is tried again on the next
    // call.
    if (!cached_) {
        cache_ = read_combos([this](std::int32_t* total, std::uint64_t* masks, double* weights, std::int32_t capacity) {
            return ruvok_range_combos(handle_, total, masks, weights, capacity);
        });
        cached_ = true;
    }
    return cache_;
}

void register_range(py::module_& m) {
    // A Combo made with no arguments has mask 0 and weight 1.0.
    py::class_<PyCombo>(m, "Combo", py::release_gil_before_calling_cpp_dtor())
        .def(py::init<>())
        .def_readwrite("mask", &PyCombo::mask)
        .def_readwrite("weight", &PyCombo::weight);

    py::class_<PyRange>(m, "Range", py::release_gil_before_calling_cpp_dtor())
        .def(py::init(&create_empty))
        .def(py::init(&create_from_combos), py::arg("combos"), py::arg("game"))
        .def_static("from_string", &from_string, py::arg("text"), py::arg("game") = PyGame::Holdem, py::kw_only(),
                    py::arg("strict") = false)
        .def_static("all", &all, py::arg("game") = PyGame::Holdem)
        .def("combos", [](PyRange& self) { return self.combos(); })
        .def("combo_lines", &combo_lines)
        .def(
            "valid_combos",
            [](const PyRange& self, std::uint64_t dead_mask) {
                // Valid combos depend on dead_mask, so they are read afresh on each call and never
                // cached.
                return read_combos(
                    [&](std::int32_t* total, std::uint64_t* masks, double* weights, std::int32_t capacity) {
                        return ruvok_range_valid_combos(self.handle(), total, dead_mask, masks, weights, capacity);
                    });
            },
            py::arg("dead_mask"))
        .def(
            "total_weight",
            [](const PyRange& self, std::uint64_t dead_mask) {
                // With the default dead_mask of 0, no card is taken away before weighing.
                double weight = 0.0;
                check_status(ruvok_range_total_weight(self.handle(), &weight, dead_mask));
                return weight;
            },
            py::arg("dead_mask") = 0)
        .def("size",
             [](const PyRange& self) {
                 std::int32_t size = 0;
                 check_status(ruvok_range_size(self.handle(), &size));
                 return size;
             })
        .def("empty",
             [](const PyRange& self) {
                 std::int32_t empty = 0;
                 check_status(ruvok_range_empty(self.handle(), &empty));
                 // The waist's int flag becomes a Python bool; any nonzero value means empty.
                 return empty != 0;
             })
        .def_property_readonly("game", &PyRange::game)
        .def("union", &range_union, py::arg("other"))
        .def("intersection", &range_intersection, py::arg("other"))
        .def("difference", &range_difference, py::arg("other"))
        // As operators a non-Range right operand gives NotImplemented.
        .def("__or__", &range_union, py::is_operator())
        .def("__and__", &range_intersection, py::is_operator())
        .def("__sub__", &range_difference, py::is_operator());

    // The optional result becomes None in Python when the text did not parse.
    m.def("try_parse_range", &try_parse, py::arg("text"));
    m.def("rank_starting_hands", &rank_starting_hands, py::arg("top_percent") = 1.0, py::kw_only(),
          py::arg("game") = PyGame::Holdem);
    m.def("generate_top_percent_range", &generate_top_percent_range, py::arg("top_percent"), py::kw_only(),
          py::arg("game") = PyGame::Holdem);
}

}  // namespace ruvok_py
