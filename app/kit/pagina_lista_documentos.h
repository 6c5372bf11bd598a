// The frame of a vehicle's document page controller (breakdowns,
// accidents, fines): what every such page keeps and asks the same way, the
// module declaring its own section, texts, sorting columns, statement and
// row:
// - its settings, one key at a time, in its section of the workstation's
//   Config.ini;
// - the vehicle shown, the listed documents (read by the module's
//   statement into its rows, their total summed), the current document;
// - the order a click on a sorting column's title gives (its index saved
//   under "OrdenIndice"; the list ordered by Codigo without one);
// - the register's vehicle count (the table's own count, no row read);
// - the rights asked before the editor opens: add needs a vehicle and the
//   create right; edit and delete their right and a listed document, else
//   the module's "vacía" message under the module's title.
#pragma once

#include <QDate>
#include <QString>
#include <span>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/orden_columnas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/estado_pagina.h"

namespace platform {
class TIniFile;
}

namespace kit {

struct TDeclaracionPagina {
  QString seccion;         // of Config.ini
  QString vacia;           // "La base de datos de ... está vacía."
  QString error_editar;    // the message's title when edit finds nothing
  QString error_eliminar;  // likewise for delete
  std::span<const TOrdenColumna> ordenes;
};

class TPaginaDocumentosBase {
 public:
  int Vehiculo() const { return vehiculo_; }
  int Actual() const { return actual_; }
  const QString& Orden() const { return orden_; }

  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;

 protected:
  TPaginaDocumentosBase(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni,
                        TDeclaracionPagina declaracion);
  virtual ~TPaginaDocumentosBase() = default;

  virtual long long Registros() const = 0;
  void Escribir(const QString& clave, const QString& valor) const;
  // The saved order, read from an open Config.ini.
  void LeerOrden(const platform::TIniFile& ini);
  // A saved date criterion; a blank one ("  /  /    ") is none.
  QDate LeerFecha(const platform::TIniFile& ini, const QString& clave) const;
  // A column title clicked: true (the order saved) when the column sorts.
  bool OrdenarPorTitulo(const QString& columna);
  // "Order By ..." of the order in force.
  std::string OrdenSql() const;
  long long Vehiculos() const;
  bool ConRegistros(const QString& titulo) const;

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  TDeclaracionPagina declaracion_;
  int vehiculo_ = 0;
  int actual_ = 0;
  QString orden_;
};

template <class TFila>
class TPaginaDocumentos : public TPaginaDocumentosBase {
 public:
  const std::vector<TFila>& Filas() const { return filas_; }
  const TFila* FilaActual() const { return FilaConCodigo(filas_, actual_); }

 protected:
  using TPaginaDocumentosBase::TPaginaDocumentosBase;

  long long Registros() const override { return static_cast<long long>(filas_.size()); }
  // The statement's rows as `leer(q, fila)` reads them; the sum of `total`.
  template <class FLeer>
  double LeerFilas(calc::TConsulta& q, FLeer leer, double TFila::*total) {
    filas_.clear();
    double suma = 0;
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      TFila f;
      leer(q, f);
      suma += f.*total;
      filas_.push_back(std::move(f));
    }
    return suma;
  }
  // The newest listed document's code (0 when none is listed).
  int Ultima() const { return filas_.empty() ? 0 : filas_.back().Codigo; }

  std::vector<TFila> filas_;
};

}  // namespace kit
