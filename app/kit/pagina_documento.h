// What the pages of a vehicle's documents (breakdowns, accidents, fines,
// tyre jobs, maintenance and intervals) and their history pages write the
// same way into their page state:
// - the list's total label: a title, the amount ("%.2n") and the blanks
//   the page ends it with ("Total Averías: 1.234,50  ");
// - the information line: the page's prefix (" Averías - ") and the
//   vehicle's description, or the prefix alone without the vehicle;
// - the grid's hint: the filter's status text (history pages say so), the
//   workshop and dates most pages filter by written once;
// - the detail page's line amounts: labour, parts and external work of the
//   current document (its code in one column, its vehicle's in another)
//   within the page's dates, into the page's labels;
// - a history screen's page code while it is open (the code it replaced
//   comes back when it closes).
#pragma once

#include <QDate>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/estado_pagina.h"

namespace kit {

QString TextoTotal(const QString& titulo, double total, int blancos = 1);

QString LineaVehiculo(const calc::CalcContext& ctx, const QString& prefijo, int vehiculo);

void PonerPistaFiltro(const calc::CalcContext& ctx, app::lists::TPageState& estado, const QString& rejilla,
                      const app::lists::TCriteriosDescripcion& criterios, bool historia, bool activo);
// The same for the workshop and dates most pages filter by.
void PonerPistaTallerFechas(const calc::CalcContext& ctx, app::lists::TPageState& estado, const QString& rejilla,
                            int taller, const QDate& desde, const QDate& hasta, bool historia, bool activo);

// The amounts' labels most document pages name alike ("LblHorasMob"...).
extern const std::array<QString, 6> kEtiquetasManoObraDoc;
extern const std::array<QString, 5> kEtiquetasMaterialesDoc;
extern const std::array<QString, 11> kEtiquetasTrabajoExternoDoc;

// A document's line tables and the labels of their amounts.
struct TImportesLineas {
  const char* mano_obra;
  const char* materiales;
  const char* externos;
  const char* columna;                      // the document's code in its lines
  const char* columna_dueno = "Matricula";  // the vehicle's code in its lines
  const std::array<QString, 6>* etiquetas_mano_obra;
  const std::array<QString, 5>* etiquetas_materiales;
  const std::array<QString, 11>* etiquetas_externos;
  // Each line table's own date, on which the page's dates apply.
  const char* fecha_mano_obra = "Fecha";
  const char* fecha_materiales = "Fecha";
  const char* fecha_externos = "Fecha_Ini";
};

void PonerImportesLineas(const calc::CalcContext& ctx, app::lists::TPageState& estado,
                         const TImportesLineas& lineas, int documento, int dueno, const QDate& desde,
                         const QDate& hasta);

// The row of a page's list with that code (nullptr when none).
template <class TFila>
const TFila* FilaConCodigo(const std::vector<TFila>& filas, int codigo) {
  const auto it =
      std::find_if(filas.begin(), filas.end(), [codigo](const TFila& f) { return f.Codigo == codigo; });
  return it == filas.end() ? nullptr : &*it;
}

// The code a read-only viewer's navigator lands on from `actual`: -2 the
// first row, -1 the previous, +1 the next, +2 the last, held within the
// list (a code not listed counts as the first row); 0 for an empty list.
template <class TFila>
int CodigoTrasPaso(const std::vector<TFila>& filas, int actual, int paso) {
  if (filas.empty()) return 0;
  int i = 0;
  for (std::size_t k = 0; k < filas.size(); ++k) {
    if (filas[k].Codigo == actual) i = static_cast<int>(k);
  }
  const int ultimo = static_cast<int>(filas.size()) - 1;
  i = paso == -2 ? 0 : paso == 2 ? ultimo : std::clamp(i + paso, 0, ultimo);
  return filas[static_cast<std::size_t>(i)].Codigo;
}

class TPantallaHistorico {
 public:
  // Sets the program's current page; the first time, keeps the one it replaced.
  void Abrir(const calc::CalcContext& ctx, std::uint8_t codigo);
  // The replaced page is current again (nothing when not open).
  void Cerrar(const calc::CalcContext& ctx);

 private:
  bool abierta_ = false;
  std::uint8_t anterior_ = 0;
};

}  // namespace kit
