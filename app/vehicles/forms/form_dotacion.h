// TFormDotacion, "Dotación de Herramientas": the tool allotment of the
// vehicle open in the editor (its tab "Dotación"): lines with their
// amounts and notes, sort by "Fecha Alta" or "Herramientas", the filter,
// renewal, the delivery receipt and the history.
//
// Lines are added, edited and deleted in TFormEdDotacion unless the caller
// gives another tool-line editor (`FijarEditorLinea`; an empty one leaves
// those three actions disabled).
#pragma once

#include <functional>

#include "app/calc/edicion_documento.h"
#include "app/vehicles/dotacion.h"
#include "app/warehouse/modo_edicion.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace vehicles {

using app::lists::TColumnasLinea;

class TFormDotacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormDotacion(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                QWidget* owner = nullptr);

  // Opens the tool-line editor modally on the line (0 when adding); true
  // when it changed something.
  using TEditorLinea = std::function<bool(warehouse::TModoEdicion modo, int linea)>;
  void FijarEditorLinea(TEditorLinea editor);
  // Runs after each change (the vehicle editor re-evaluates its Accept).
  std::function<void()> LineasCambiadas;
  // A renewal was accepted (DotacionRenovada).
  bool DotacionRenovada() const { return renovada_; }

  TPaginaDotacion& Pagina() { return pagina_; }
  QTableWidget* Grid() const { return grid_; }
  QLabel* NumReg() const { return num_reg_; }
  // The grid's saved layout "GridDotacion" and its column chooser.
  TColumnasLinea& Columnas() const { return *columnas_; }
  QPushButton* Boton(const QString& nombre) const;

  void Anadir();
  void Editar();
  void Eliminar();
  void Renovar();
  void Filtro();
  void EliminarFiltro();
  void ImprimirActa();
  void Historico();

 protected:
  void FormShow() override;

 private:
  void Llenar();
  void Cambio();
  void Linea(warehouse::TModoEdicion modo, TPaginaDotacion::TAccion accion);

  calc::CalcContext ctx_;
  calc::TEdicionDocumento& sesion_;
  TVehiculoAbierto& vehiculo_;
  TPaginaDotacion pagina_;
  TEditorLinea editor_;
  bool renovada_ = false;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  TColumnasLinea* columnas_ = nullptr;
};

}  // namespace vehicles
