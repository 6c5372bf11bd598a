// The labour lines of an open maintenance record ("Horas Trabajo"): the
// line dialog ("Editar Horas Reparación Mantenimiento") that adds, edits or
// deletes one line of HorasRepMantto, writing it at once and journalling
// it in the record editor's staged-edit session, and the list's checks and
// totals.
//
// Money of a line: amount = hours x price when both are above 0, else the
// amount typed; discount, base, taxes and total from the discount and tax
// rates of the chosen codes (a missing rate counts 0); nothing rounded.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "app/maintenance/editor_mantenimiento.h"
#include "app/shell/line_money.h"

namespace mantto {

// The amount block of a labour line from its hours, price, typed amount
// and rates.
app::shell::TLineMoney ImportesManoObra(double horas, double precio, double importe, double tipo_descuento,
                                        double tipo_impuesto);

// The Accept every line dialog of an open record shares (tabla: the index
// of the line table in TipoEdicionMantto()): mode 1 appends the line
// flagged "A" and journals it, mode 2 rewrites the (already journalled)
// line flagged "M", mode 3 asks, journals and deletes it. `rellenar`
// writes the dialog's own fields. The record editor learns that a line
// changed. False (and the error shown) when nothing was written.
bool AceptarLineaMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, std::size_t tabla, int modo,
                        int& linea, const std::function<void(calc::TTabla&)>& rellenar);
// A rate of a catalogue (Descuentos.DESCUENTO, Impuestos.IMPUESTOS) by
// code; 0 when there is none.
double TasaCatalogo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo);

class TLineaManoObra {
 public:
  // modo: 1 add, 2 edit, 3 delete; linea: the line's CODIGO (2 and 3).
  TLineaManoObra(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea = 0);

  // Opening: a new line takes the record's date (or today) and, with
  // F_Impuestos, the default tax; an edited line is journalled as it is.
  void Mostrar();
  QString Titulo() const { return titulo_; }

  int Operario = 0;
  QString SOperario;
  QDate Fecha;
  double Horas = 0, Precio = 0, Importe = 0;
  int TipoDescuento = 0, TipoImpuesto = 0;
  QString Notas;

  app::shell::TLineMoney Importes() const;
  // Leaving hours or price: amount = hours x price when both are above 0.
  void SalirHorasPrecio();
  // A person picked as operator: the hourly price comes from the person.
  void ElegirOperario(int persona);
  void QuitarOperario();
  bool AceptarHabilitado() const;

  // True when the dialog closes.
  bool Aceptar();
  // Accepts and starts a new line (add mode).
  bool Continuar();
  int Linea() const { return linea_; }

 private:

  calc::CalcContext ctx_;
  TEditorMantenimiento& editor_;
  int modo_;
  int linea_;
  QString titulo_;
  std::array<QString, 8> cargado_;
  bool operario_cambiado_ = false;
};

// The persons the operator list offers (code, name by name): those the
// saved personnel filter lets through (section Conductores of Config.ini;
// a first start offers the active ones).
std::vector<std::pair<int, QString>> OperariosOfrecidos(const calc::CalcContext& ctx);

// The labour list: rights and "vacía" checks before the dialog opens.
bool PuedeAnadirManoObra(const calc::CalcContext& ctx);
bool PuedeEditarManoObra(const calc::CalcContext& ctx, int lineas);
bool PuedeEliminarManoObra(const calc::CalcContext& ctx, int lineas);

}  // namespace mantto
