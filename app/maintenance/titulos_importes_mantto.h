// The captions of a maintenance record's amounts, in the order of the label
// names of the page's state (kEtiquetasManoObra and the others): the
// maintenance pages (vehicles and machines) and the history show the same.
#pragma once

#include <QString>
#include <array>

namespace mantto {

inline const std::array<QString, 6> kTitulosManoObra = {"Horas",        "Importe",   "Descuento",
                                                        "B. Imponible", "Impuestos", "Total"};
inline const std::array<QString, 5> kTitulosMateriales = {"Importe", "Descuento", "B. Imponible", "Impuestos",
                                                          "Total"};
inline const std::array<QString, 11> kTitulosTrabajoExterno = {
    "Horas",        "Importe",    "Dscto", "B. Imponible",      "Impuestos",     "Total",
    "Importe Mat.", "Dscto Mat.", "B. Imponible Mat.", "Impuestos Mat.", "Total Mat."};

}  // namespace mantto
