// The list columns of a company's address and contact, as the companies
// catalogue and the vehicles' service companies show them after their own
// first columns.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/grid/grid_columns.h"

namespace catalogos {

// `primeras`, then address, town, province, postcode, contact person,
// both phones, fax, mobile and e-mail.
inline std::vector<platform::grid::TGridColumn> ColumnasEmpresa(std::vector<platform::grid::TGridColumn> primeras) {
  for (const auto& [campo, titulo] : {std::pair{"DIRECCION", "Dirección"}, std::pair{"POBLACION", "Población"},
                                      std::pair{"PROVINCIA", "Provincia"}, std::pair{"COD_POSTAL", "Cod. Postal"},
                                      std::pair{"PER_CONTACTO", "Persona de Contacto"},
                                      std::pair{"TELEFONO1", "Teléfono 1"}, std::pair{"TELEFONO2", "Teléfono 2"},
                                      std::pair{"FAX", "Fax"}, std::pair{"MOVIL", "Movil"},
                                      std::pair{"E_MAIL", "E-Mail"}}) {
    primeras.push_back({QString::fromUtf8(campo), QString::fromUtf8(titulo)});
  }
  return primeras;
}

}  // namespace catalogos
