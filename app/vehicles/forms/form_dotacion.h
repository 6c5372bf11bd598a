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
#include "app/vehicles/forms/form_lineas_vehiculo.h"

class QPlainTextEdit;
class QPushButton;

namespace vehicles {

class TFormDotacion : public TFormLineasVehiculo {
  Q_OBJECT

 public:
  TFormDotacion(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                QWidget* owner = nullptr);

  // Opens the tool-line editor modally on the line (0 when adding); true
  // when it changed something.
  using TEditorLinea = std::function<bool(warehouse::TModoEdicion modo, int linea)>;
  void FijarEditorLinea(TEditorLinea editor);
  // A renewal was accepted (DotacionRenovada).
  bool DotacionRenovada() const { return renovada_; }

  TPaginaDotacion& Pagina() { return pagina_; }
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

  calc::TEdicionDocumento& sesion_;
  TVehiculoAbierto& vehiculo_;
  TPaginaDotacion pagina_;
  TEditorLinea editor_;
  bool renovada_ = false;
  QPlainTextEdit* notas_ = nullptr;
};

}  // namespace vehicles
