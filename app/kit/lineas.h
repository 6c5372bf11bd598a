// The line lists of a document with lines (labour, parts, external work
// ...): one description per line table says what the list shows and how
// its lines are edited; the list controller lists the lines of one
// document (its owner and the code its lines are stored under, also for a
// document not yet saved), writes the count and totals into its page
// state, and answers whether a line dialog may open (rights, the "vacía"
// messages). While the document is being deleted the list is read-only but
// still shows its totals.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "app/kit/documento_lineas.h"
#include "app/lists/estado_pagina.h"
#include "app/shell/line_money.h"

namespace kit {

// One column of a line grid: its title and how its text is made.
struct TColumnaLinea {
  enum class TClase { Fecha, Texto, Importe, Tasa, Calculado };
  const char* titulo;
  TClase clase;
  const char* campo;            // the stored field (Tasa: the code field)
  const char* tabla = nullptr;  // Tasa: the catalogue ("Descuentos", "Impuestos")
  const char* respaldo = nullptr;  // Texto: the field shown when `campo` is empty
};

// Which totals the list writes under its grid.
enum class TTotalesLineas { Ninguno, ManoObra, TrabajoExterno };

// The labour money rule of a line kind: the amount block from hours,
// price, the typed amount and the rates.
using TReglaManoObra = app::shell::TLineMoney (*)(double horas, double precio, double importe, double tipo_descuento,
                                                  double tipo_impuesto);
// The amount is hours x price when both are above 0, else the amount typed;
// discount, base, taxes and total from the rates; nothing rounded.
app::shell::TLineMoney ImportesManoObra(double horas, double precio, double importe, double tipo_descuento,
                                        double tipo_impuesto);
// The amount is the amount typed (hours and price only suggest it).
app::shell::TLineMoney ImportesImporteTecleado(double horas, double precio, double importe, double tipo_descuento,
                                               double tipo_impuesto);

struct TDescripcionLineas {
  const char* tabla;
  const char* rejilla;   // the grid's name ("GridHorasManttoVehi" ...)
  const char* seccion;   // Config.ini section keeping the notes height; null: not kept
  const char* notas;     // the memo field under the grid
  const char* fecha;     // the date the lines are ordered and totalled by
  bool derechos;         // the actions test the user's rights
  QString errorEditar, errorEliminar, vacia;
  std::vector<TColumnaLinea> columnas;
  std::vector<QString> etiquetas;  // the totals' labels, in the order of their sums
  TTotalesLineas totales = TTotalesLineas::Ninguno;
  // The lines' keys of the document and of its owner.
  const char* campo_documento = "COD_MANTTO";
  const char* campo_propietario = "MATRICULA";
  // The line's tax code fields (discount and tax of the labour block, then
  // of the materials block where the line has one).
  const char* tipo_descuento = "TIPO_DESCUENTO";
  const char* tipo_impuesto = "TIPO_IMPUESTO";
  const char* tipo_descuento_mat = "TIPO_DESCTO_MAT";
  const char* tipo_impuesto_mat = "TIPO_IMPU_MAT";
  // A new line starts with the program's default tax (ImpuestoPorDefecto).
  bool impuesto_por_defecto = true;
  // Adding needs an amount above 0 (and, for external work, a workshop).
  bool exige_importe = true;
  // Adding external work needs its exit date too.
  bool exige_fecha_salida = false;
  // An edited line is flagged MODIFICADO (where its table keeps the field).
  bool marca_modificado = true;
  TReglaManoObra mano_obra = ImportesManoObra;
  // Warehouse part lines: moving a column of their grid asks the modify right.
  bool piezas = false;
};

// The labour lines' grid as every document shows it: the date (under
// `titulo_fecha`), operator, hours, hourly price, amount, discount rate and
// amount, taxable base, tax rate and amount, total; and the labels of its
// totals, in the order of their sums.
std::vector<TColumnaLinea> ColumnasManoObra(const char* titulo_fecha = "Fecha");
std::vector<QString> EtiquetasManoObra();

// The external-work lines' grid as every document shows it: entry, exit,
// workshop, hours, hourly price, then the labour block and the materials
// block (amount, discount rate and amount, base, tax rate and amount,
// total) and the line's total; the titles a document words its own way.
struct TTitulosTrabajoExterno {
  const char* taller = "Taller";
  const char* precio = "Precio Hora";
  const char* importe_mob = "Importe M.O.";
  const char* tasa_dto_mob = "% Dcto. M.O.";
  const char* descuento_mob = "Descto. M.O.";
  const char* tasa_impuesto_mob = "% Aplicado M.O.";
  const char* campo_impuesto_mob = "TIPO_IMPU_MOB";
  const char* tasa_dto_mat = "% Dcto. Mat.";
  const char* tasa_impuesto_mat = "% Aplicado Mat.";
  const char* total = "Total Reparacion";
};
std::vector<TColumnaLinea> ColumnasTrabajoExterno(const TTitulosTrabajoExterno& titulos = {});

// The parts lines' grid as the documents show it: the columns naming the
// part (`cabeza`: date, reference, part, type, size as each words them),
// then quantity, price, amount, discount rate and amount, base, tax rate and
// amount, total and supplier.
std::vector<TColumnaLinea> ColumnasMaterial(std::vector<TColumnaLinea> cabeza);
std::vector<QString> EtiquetasTrabajoExterno();
// An external-work lines' description: table `tabla` shown in grid
// `rejilla` with `titulos`, its messages and labels as every document's,
// its totals those of external work, discount and tax rates from the
// labour's fields.
TDescripcionLineas DescripcionTrabajoExterno(const char* tabla, const char* rejilla,
                                             const TTitulosTrabajoExterno& titulos = {});

struct TFilaLinea {
  int Codigo = 0;
  QStringList Textos;
  QString Notas;
};

class TListaLineas {
 public:
  // The lines of an open document. desde, hasta: a page's date filter
  // (totals only).
  TListaLineas(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc,
               app::lists::TPageState& estado, QString rutaIni, QDate desde = {}, QDate hasta = {});
  // A page's read-only detail grid of one document's lines.
  TListaLineas(const calc::CalcContext& ctx, int propietario, int documento, const TDescripcionLineas& desc,
               app::lists::TPageState& estado, QString rutaIni);
  virtual ~TListaLineas() = default;
  TListaLineas(const TListaLineas&) = delete;
  TListaLineas& operator=(const TListaLineas&) = delete;

  // The page's current document changed (0: none); the lines again.
  void Cambiar(int propietario, int documento);
  // The same document set without reading its lines (Refrescar reads them).
  void Fijar(int propietario, int documento) {
    propietario_ = propietario;
    documento_ = documento;
  }

  const TDescripcionLineas& Descripcion() const { return desc_; }
  // Lines, count, totals and actions again.
  void Refrescar();
  const std::vector<TFilaLinea>& Filas() const { return filas_; }
  bool AccionesHabilitadas() const { return !solo_lectura_; }

  // The notes panel height (74 to 150) kept in Config.ini.
  int AlturaNotas() const;
  void MoverNotas(int altura) const;

  // Before a line dialog opens: the right, and for edit and delete a line.
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;

 protected:
  // A kind's own actions after the common ones are set (the labour list's
  // person filter).
  virtual void AccionesPropias(bool /*activas*/) {}
  const calc::CalcContext& Ctx() const { return ctx_; }
  app::lists::TPageState& Estado() { return estado_; }

 private:
  void Totales();

  calc::CalcContext ctx_;
  int propietario_, documento_;
  bool solo_lectura_;
  const TDescripcionLineas& desc_;
  app::lists::TPageState& estado_;
  QString ini_;
  QDate desde_, hasta_;
  std::vector<TFilaLinea> filas_;
};

// The navigator over a line list (first, prior, next, last): the row a
// button moves to from the current row `actual` (-1: none) among `filas`
// rows, or -1 when it cannot move anywhere (the button is disabled): no
// rows, or First and Prior on the first row, Next and Last on the last.
enum class TMovimientoLinea { Primero, Anterior, Siguiente, Ultimo };
int FilaNavegador(TMovimientoLinea movimiento, int actual, int filas);

}  // namespace kit
