// The article editor's rules: one warehouse article (StockRep), the
// vehicles that use it (RepuMatri), its place on the minimum-stock list and,
// when a revised article's quantity is corrected, its regularisation row.
//
// Editing locks the article's row from the opening (another workstation
// that edits it meanwhile is refused) and reads it under that lock; Aceptar
// writes the article, its money block, its RepuMatri rows, its entries'
// barcode and its regularisation in one unit of work. Adding works on the
// posted row's own CODIGO. Deleting removes the usage rows and the article
// in one unit of work. A held row rolls everything back and asks whether to
// try again; the values stay for another Aceptar.
#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_ficha.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"

namespace calc {
class TTabla;
}

namespace warehouse {

// Who uses the article (ASIGNADO).
enum class TUsoArticulo { Vehiculo = 0, Todos = 1, MarcaModelo = 2, Tipo = 3, NoAsignado = 4 };

struct TCodigoNombre {
  int codigo = 0;
  QString nombre;
  bool operator==(const TCodigoNombre&) const = default;
};

struct TDatosArticulo {
  QString cod_barras, factura, articulo, referencia, marca, modelo, tipo, medida;
  TCodigoNombre familia, medida_neu, proveedor;
  std::optional<TCurrency> cantidad, precio, stock_minimo;
  int tipo_descuento = 0, tipo_impuesto = 0;
  bool revisado = false;
  QDate fecha_rev;
  TUsoArticulo uso = TUsoArticulo::NoAsignado;
  TCodigoNombre vehiculo, marca_vehi, modelo_vehi, tipo_vehi;
  QString estanteria, fila, columna, caja, observaciones, doc_escaneado, imagen1, imagen2;
  bool operator==(const TDatosArticulo&) const = default;
};

class TEdicionArticulo : public TEdicionFicha<TEdicionArticulo, TDatosArticulo> {
 public:
  // Edit locks the row now (a held row raises the engine's lock error).
  TEdicionArticulo(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0);
  ~TEdicionArticulo();
  TEdicionArticulo(const TEdicionArticulo&) = delete;
  TEdicionArticulo& operator=(const TEdicionArticulo&) = delete;

  // The stored money block the article will get.
  TLineMoney Importes() const;
  // Another article with this barcode (the editor only warns).
  bool CodBarrasRepetido(const QString& cod_barras) const;

  bool PuedeAceptar() const;
  // Saves or (after the question) deletes; false when the user declined
  // or gave up on a lock. Other failures raise calc::EErrorAceptar.
  bool Aceptar();
  // Releases the lock; true when the dialog may close.
  bool Cancelar();

  // EntrePasos (for tests) runs inside Aceptar's unit of work after the article row.

 private:
  void Leer(const engine::TDataSet& fila);
  void Escribir(engine::TDataSet& fila) const;
  void Guardar();
  void Eliminar();

  std::unique_ptr<calc::TTabla> fila_;  // the locked row (edit)
};

// RepuMatri rows of an article's usage: written for every chosen vehicle
// that has none yet, and deleted (nothing for "No Asignado").
void EscribirRepuMatri(const calc::CalcContext& ctx, int articulo, TUsoArticulo uso, int vehiculo, int marca,
                       int modelo, int tipo);
void BorrarRepuMatri(const calc::CalcContext& ctx, int articulo, TUsoArticulo uso, int vehiculo, int marca,
                     int modelo, int tipo);

}  // namespace warehouse
