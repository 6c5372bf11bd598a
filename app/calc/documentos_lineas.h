// The documents whose child lines are edited while their editor is open,
// as data: for each kind, its line tables with their journals in the local
// database, the key that ties a line to its document, and, for the kinds
// with warehouse part lines, how a part line becomes a row of the parts
// issue table (SalidaRep).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sql/datasets/db_values.h"

namespace calc {

struct TTablaLineas {
  std::string detalle;      // the line table of the main database
  std::string diario;       // its journal in the local database
  bool modificado = true;   // the lines carry MODIFICADO
  bool piezas = false;      // warehouse part lines (DESCONT_ALMA, ..._OLD)
  // The fields a renewal ("R") writes on the line's journal copy only (the
  // old items' leaving date and reason): undoing the renewal leaves the
  // line's own values.
  std::vector<std::string> campos_renovacion = {};
};

enum class TDestinoSalida { Vehiculo, Equipo, Persona };

struct TTipoDocumento {
  std::string nombre;              // "Averias", "Mantto", ...
  std::string clave;               // the lines' field holding the document code
  std::vector<TTablaLineas> lineas;  // the part table, when there is one, first

  // ---- Part lines and their issue rows
  std::string campo_articulo;      // the article code of a part line
  // The issue row's key besides the article: SalidaRep field and the
  // line's field that gives it (the document code, or the line's own code
  // where every line has a row of its own).
  std::string clave_salida;
  std::string clave_salida_linea;
  TDestinoSalida destino = TDestinoSalida::Vehiculo;
  // SalidaRep field <- line field, besides the article fields.
  std::vector<std::pair<std::string, std::string>> campos_salida;
  // Tyre lines keep no stored money: the issue row computes it.
  bool importes_de_cantidad = false;

  const TTablaLineas* Piezas() const {
    return !lineas.empty() && lineas.front().piezas ? &lineas.front() : nullptr;
  }
};

// The fields a new line of a document gets from its parent: the owner's key
// (the vehicle's MATRICULA, the machine's COD_EQUIPO ...) and the document's
// code under the kind's key field. Every line editor stamps these (the
// labour and external-work lines, the material-line editor).
using TClavesLinea = std::vector<std::pair<std::string, engine::TValue>>;
TClavesLinea ClavesLinea(const TTipoDocumento& tipo, const std::string& campo_propietario, int propietario,
                         int documento);

// Every kind; the one of that name (std::out_of_range when none).
const std::vector<TTipoDocumento>& TiposDocumento();
const TTipoDocumento& TipoDocumento(std::string_view nombre);

}  // namespace calc
