// The invoice editor's rules: one invoice (Facturas) from a supplier or a
// workshop, never both, with its amounts (importes_factura.h) stored as the
// screen shows them.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/purchasing/importes_factura.h"
#include "app/warehouse/edicion_ficha.h"
#include "app/warehouse/modo_edicion.h"

namespace purchasing {

using warehouse::TModoEdicion;

struct TDatosFactura {
  QString num_factura;
  QDate fecha;
  int proveedor = 0;
  QString s_proveedor;
  int taller = 0;
  QString s_taller;
  QString doc_escaneado;
  bool imputada = false;  // "SI"
  bool parcial = true;    // "Parcial" (else "Total")
  std::optional<TCurrency> importe, importe_par;
  int tipo_descuento = 0, tipo_impuesto = 0, tipo_descto_par = 0, tipo_impu_par = 0;
  QString notas;
  bool operator==(const TDatosFactura&) const = default;
};

class TEdicionFactura : public warehouse::TEdicionFicha<TEdicionFactura, TDatosFactura> {
 public:
  TEdicionFactura(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0);

  // A supplier clears the workshop and the other way round.
  void ElegirProveedor(int codigo, const QString& nombre);
  void ElegirTaller(int codigo, const QString& nombre);

  // The imputation type chosen ("Parcial" or "Total"). Choosing "Total"
  // with a partial amount above 0 asks "Se eliminarán los datos del Importe
  // Parcial" (default No); Sí clears the partial amount, its discount and
  // its tax. Either way the partial side is then closed.
  void ElegirTipo(bool parcial);

  TImportesFactura Importes() const;
  // The dialog's caption by mode.
  QString Titulo() const;
  bool PuedeAceptar() const;
  bool Aceptar();

 private:
  void Guardar();
};

}  // namespace purchasing
