// TFormFiltroListaMantto, "Criterios de filtrado": the maintenance report's
// criteria, bound to TFiltroListaMantto. Aceptar stages the report and
// previews it; the dialog stays open until Cancelar.
//
// AnadirInformesMantto gives the maintenance page its report actions
// ("Tareas de Mantenimiento", "Promedio de Mantenimiento").
#pragma once

#include <QString>
#include <functional>

#include "app/maintenance/filtro_informe_mantto.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/maintenance/informes_mantto.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mantto {

class TFormMantenimiento;

class TFormFiltroListaMantto : public common::tFormBase {
  Q_OBJECT

 public:
  // vehiculo: the vehicle selected on the maintenance page.
  TFormFiltroListaMantto(const calc::CalcContext& ctx, std::function<int()> vehiculo, QWidget* owner = nullptr);

  TFiltroListaMantto& Filtro() { return filtro_; }
  // What previews a report (tests replace it); by default the preview window.
  std::function<void(const TInformeMantto&)> Previsualizar;

  QButtonGroup* Vehiculos() const { return vehiculos_; }
  QButtonGroup* Equipos() const { return equipos_; }
  QButtonGroup* Orden() const { return orden_; }
  QButtonGroup* Tareas() const { return tipo_; }
  QButtonGroup* Secciones() const { return secciones_; }
  QComboBox* CbTareas() const { return tarea_; }
  QComboBox* CbOtrasTareas() const { return otra_; }
  QComboBox* CbTaller() const { return taller_; }
  QLineEdit* EdDesde() const { return desde_; }
  QLineEdit* EdHasta() const { return hasta_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

  void Aceptar();
  void Limpiar();
  void Cancelar();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();
  void CambiarFecha(QLineEdit* edit, bool desde);
  void QuitarFecha(QLineEdit* edit);

  calc::CalcContext ctx_;
  std::function<int()> vehiculo_;
  TFiltroListaMantto filtro_;
  kit::TVentanaProgreso progreso_;
  QButtonGroup *vehiculos_ = nullptr, *equipos_ = nullptr, *orden_ = nullptr, *tipo_ = nullptr,
               *secciones_ = nullptr;
  QComboBox *tarea_ = nullptr, *otra_ = nullptr, *taller_ = nullptr;
  QLabel *lblTarea_ = nullptr, *lblOtra_ = nullptr;
  QLineEdit *desde_ = nullptr, *hasta_ = nullptr;
  QPushButton *quitarTarea_ = nullptr, *quitarOtra_ = nullptr, *quitarTaller_ = nullptr, *quitarDesde_ = nullptr,
              *quitarHasta_ = nullptr, *aceptar_ = nullptr;
  bool pintando_ = false;
};

// The criteria dialogs' controls: the kit's clear button ("Eliminar
// Filtro"), and a row of `rejilla` with a caption, a masked date edit with
// its calendar button, and the date's clear button.
using kit::BotonQuitarFiltro;
QLineEdit* FilaFecha(QWidget* padre, QGridLayout* rejilla, int fila, const QString& etiqueta, const char* nombre,
                     const char* boton, QPushButton*& quitar);

// The page's report actions: the criteria dialog and the averages, each
// modal for one use.
void AbrirFiltroListaMantto(const calc::CalcContext& ctx, int vehiculo, QWidget* owner);
void AbrirPromedioMantto(const calc::CalcContext& ctx, QWidget* owner);
// Adds both to the page's toolbar ("AccionImprimirMantto",
// "AccionPromedioMantto") once.
void AnadirInformesMantto(TFormMantenimiento& pagina, const calc::CalcContext& ctx);

}  // namespace mantto
