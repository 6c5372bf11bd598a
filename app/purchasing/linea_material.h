// The material-line editors: one part or consumable line of a document
// (vehicle maintenance, vehicle breakdown, equipment maintenance, equipment breakdown,
// accident, tyre job, tool allotment), drawn from the warehouse or typed.
//
// One controller serves the seven line tables through the member table
// below. It never moves stock: it writes the line with its action letter,
// journals it in the document's editing session (the line as it was on
// opening a modification, the new line after an addition, typed lines
// too, the line before a deletion) and leaves stock and issues to the
// document's Accept.
//
// A warehouse line must have a quantity above 0, and what the document's
// lines will issue of the article at Accept (every staged line, this one
// as typed) must not exceed the article's warehouse quantity.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/edicion_documento.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"
#include "engine/sql/datasets/db_values.h"

namespace purchasing {

using warehouse::TCurrency;
using warehouse::TModoEdicion;

struct TMiembroMaterial {
  std::string documento;      // the document kind of the editing session
  std::string tabla;          // the line table
  std::string campo_fecha;    // FECHA, or FECHA_ALTA (tool allotment)
  std::string campo_nombre;   // the article name field
  std::string campo_familia;  // the family name field
  std::string campo_notas;    // NOTAS, or OBSERVACIONES (tyre job)
  QString mensaje_cero;       // the message of a quantity not above 0
  bool modificado_diario;     // MODIFICADO on the journal of a modification
};

// The seven members; the one of a line table (std::out_of_range when none).
const std::vector<TMiembroMaterial>& MiembrosMaterial();
const TMiembroMaterial& MiembroMaterial(std::string_view tabla);

// What the parent document gives a new line: the fields of its keys (the
// document's code, its vehicle or equipment and their texts) and its date.
struct TDocumentoLinea {
  calc::TClavesLinea claves;
  QDate fecha;
};

struct TDatosLinea {
  bool almacen = false;  // drawn from the warehouse (DESCONT_ALMA)
  int articulo = 0;
  QString nombre, referencia, tipo, medida, cod_barras, notas;
  int medida_neu = 0;  // the tyre size (Neumaticos.CODIGO) of a tyre job's line
  int familia = 0;
  QString s_familia;
  int proveedor = 0;
  QString s_proveedor;
  std::optional<TCurrency> cantidad, precio;
  int tipo_descuento = 0, tipo_impuesto = 0;
  QDate fecha;
  bool operator==(const TDatosLinea&) const = default;
};

// The stock box of a warehouse line: the article it draws from as the
// warehouse holds it now. "Precio:" its price, "Stock:" its quantity (a
// new line: what the document's staged lines leave of it, not below 0),
// "% Imp:" (the vehicle maintenance line; the others "% Apli:") and
// "% Dcto:" the rates of its tax and discount codes. Shown only for a
// warehouse line whose article exists.
struct TCajaStock {
  bool visible = false;
  TCurrency precio = 0, stock = 0, impuesto = 0, descuento = 0;
  bool operator==(const TCajaStock&) const = default;
};
// The box's title of the tax rate for a member.
QString TituloImpuestoCaja(const TMiembroMaterial& miembro);

class TEdicionLineaMaterial {
 public:
  // Add (linea unused), modify (journals the line now) or delete the line
  // with that CODIGO of the member's table.
  // ctx: the document session's workstation.
  TEdicionLineaMaterial(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento,
                        const TMiembroMaterial& miembro, TModoEdicion modo, int linea, TDocumentoLinea padre);

  TDatosLinea& Datos() { return datos_; }
  int Linea() const { return linea_; }

  // Fills the line from the warehouse article; false when there is none.
  bool ElegirArticulo(int codigo);
  // The money block the line will store (0 unless quantity or price is
  // above 0).
  warehouse::TLineMoney Importes() const;
  // The stock box of the line's article (see TCajaStock).
  TCajaStock CajaStock() const;

  // The refusal text ("Atención"), empty when the line may be saved.
  QString Comprobar() const;
  bool PuedeAceptar() const;
  // Checks (showing the refusal), saves and journals; false when refused
  // or, for a deletion, not confirmed. Other failures raise
  // calc::EErrorAceptar.
  bool Aceptar();

 private:
  const calc::TTablaLineas& Tabla() const;
  const calc::CalcContext& CtxDocumento() const;
  void Leer(const engine::TDataSet& fila);
  void Escribir(engine::TDataSet& fila) const;

  calc::CalcContext ctx_;
  calc::TEdicionDocumento& documento_;
  const TMiembroMaterial& miembro_;
  TModoEdicion modo_;
  int linea_;
  TDocumentoLinea padre_;
  TDatosLinea datos_, original_;
  // The line as stored when the editor opened (modify, delete).
  int articulo_old_ = 0;
  TCurrency cantidad_old_ = 0;
};

}  // namespace purchasing

namespace purchasing {

// The document's Accept (staged lines, stock, issues), which repeats the
// warehouse check under the articles' locks: when an article the document
// issues would be left below zero (another workstation took the units
// meanwhile) nothing is written, the journal stays and EErrorAceptar
// carries "La Cantidad es mayor que las existencias" and the article.
calc::TTablasEscritas AceptarDocumento(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento);

}  // namespace purchasing
