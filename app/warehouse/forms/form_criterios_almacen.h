// The criteria dialogs of the warehouse lists ("Criterio de Filtrado" of
// the entries, the issues filter, the stock filter): one window made from
// a list of criteria, each written into the caller's filter at once.
//
//  - a list (a catalogue's rows by name; the family only with families in
//    use) with its remove button;
//  - an article, chosen through the picker (limited to the family chosen
//    in the same dialog) with its remove button;
//  - a date ("dd/mm/yyyy", counted only when complete) with its remove
//    button;
//  - a text (the delivery note, a location) with its remove button;
//  - a choice "SI" / "NO" / "TODOS" (empty);
//  - a choice among options (none chosen: -1).
// Each remove button is enabled while its value is set. Aceptar runs the
// caller's save (Config.ini and the list) and closes; Cancelar closes and
// leaves the values chosen in the filter, unsaved. A report's dialog
// (Repetir) stays open after Aceptar for another report and offers
// "&Limpiar", which clears every criterion.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "common/form_base.h"

class QPushButton;

namespace warehouse {

struct TCriterioAlmacen {
  enum class TTipo { Lista, Articulo, Fecha, Texto, SiNo, Opcion };
  TTipo tipo;
  const char* etiqueta;
  const char* control;  // the control's name
  const char* boton;    // its remove button's name (none for SiNo)
  // Lista: the catalogue and its text field; `familia` marks the family.
  const char* tabla = nullptr;
  const char* campo = nullptr;
  bool familia = false;
  int* codigo = nullptr;     // Lista, Articulo
  QDate* fecha = nullptr;    // Fecha
  QString* texto = nullptr;  // Texto, SiNo ("SI", "NO", empty)
  int largo = 0;             // Texto: the longest text kept
  QStringList opciones = {};  // Opcion: the items; `codigo` the one chosen
  // Lista: the control of a list that cannot be chosen while this one is
  // (a vehicle or an equipment).
  const char* excluye = nullptr;
  // Texto: the control of a text this one needs (the row, column and box
  // of a location need its shelf): enabled only while that text is typed,
  // and emptied when it is removed, so that a greyed value filters nothing.
  const char* requiere = nullptr;
  // The remove button's hint (none: no hint).
  const char* pista = nullptr;
};

class TFormCriteriosAlmacen : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCriteriosAlmacen(const calc::CalcContext& ctx, QString titulo, std::vector<TCriterioAlmacen> criterios,
                        std::function<void()> guardar, QWidget* owner = nullptr, bool repetir = false);
  ~TFormCriteriosAlmacen() override;

  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();
  // "&Limpiar": every criterion to none.
  void Limpiar();
  // The article picker of an article criterion.
  void ElegirArticulo(const char* control);

 protected:
  void FormShow() override;

 private:
  struct TFila;
  void Mostrar(TFila& fila);
  void AplicarExclusiones();
  void AplicarRequisitos();
  int FamiliaElegida() const;

  calc::CalcContext ctx_;
  std::vector<TCriterioAlmacen> criterios_;
  std::function<void()> guardar_;
  bool repetir_;
  std::vector<std::unique_ptr<TFila>> filas_;
  QPushButton* aceptar_ = nullptr;
};

// The criteria dialog for one use, named `nombre` (none: unnamed), shown
// modally; the other arguments are the dialog's. True when it closed by
// Aceptar.
bool MostrarCriterios(const char* nombre, const calc::CalcContext& ctx, QString titulo,
                      std::vector<TCriterioAlmacen> criterios, std::function<void()> guardar, QWidget* owner,
                      bool repetir = false);

}  // namespace warehouse
