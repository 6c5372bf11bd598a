// TFormEdConductores, "Editar Datos de Personal": the person editor window
// over the person editor controller. Three tabs: "Datos personales" (the
// identity, the company and job position with their pickers, the
// employment with the contract type and working state, the hourly price
// and the photo), "Otros datos" (the driving licence, the points, the
// driver card and its download, CAP and ADR; the expiries the documents
// get are shown read-only) and "Notas". Every change goes to the
// controller, which holds the rules and decides the Accept button; the
// window only shows what the controller says.
#pragma once

#include <QString>
#include <map>
#include <string>

#include "app/catalogues/personal.h"
#include "app/catalogues/forms/ventana_editor.h"

#include <QAbstractButton>
#include <QButtonGroup>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace catalogos::forms {

class TFormEdConductores : public TVentanaEditor {
  Q_OBJECT

 public:
  explicit TFormEdConductores(TEditorPersonal& editor, QWidget* owner = nullptr);

  // The edit bound to a field of the person (null when there is none).
  QLineEdit* Edit(const std::string& campo) const;
  QTabWidget* PcConductores() const { return pestanas_; }
  QComboBox* CbEmpresa() const { return empresa_; }
  QComboBox* CbCargo() const { return cargo_; }
  QPushButton* BtnBdAuxEmpresas() const { return aux_empresas_; }
  QPushButton* BtnBdAuxCargos() const { return aux_cargos_; }
  // "Indefinido" (0) and "Temporal" (1).
  QAbstractButton* TipoContrato(int indice) const { return contrato_->button(indice); }
  // "En Activo", "Baja Médica", "Baja Empresa".
  QAbstractButton* Situacion(int indice) const { return situacion_->button(indice); }
  QLineEdit* EditDuracionContrato() const { return Edit("DURACION_CONTRATO"); }
  QLabel* LblMeses() const { return meses_; }
  QLabel* Imagen() const { return imagen_; }
  QLabel* Imagen1() const { return imagen1_; }
  QPlainTextEdit* DbmObservaciones() const { return notas_; }
  QWidget* PnlDatos() const { return datos_; }
  QWidget* PnlDatos1() const { return datos1_; }

  // The photo file chosen in the picture dialog (the double click).
  void CambiarFoto(const QString& fichero);
  // The pickers: the company or job position list as an auxiliary table.
  void AbrirEmpresas();
  void AbrirCargos();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QLineEdit* NuevoEdit(QWidget* panel, const std::string& campo, const QString& nombre);
  void Cambiado(const std::string& campo, QLineEdit* edit);
  void LlenarCombos();
  // Shows the controller's values in every control but `origen`.
  void Refrescar(const QObject* origen = nullptr);
  void MostrarFoto();
  void SalirPermiso(bool avisar);

  TEditorPersonal& persona_;
  bool cargando_ = false;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QLineEdit*> calculados_;
  QTabWidget* pestanas_ = nullptr;
  QWidget* datos_ = nullptr;
  QWidget* datos1_ = nullptr;
  QComboBox* empresa_ = nullptr;
  QComboBox* cargo_ = nullptr;
  QPushButton* aux_empresas_ = nullptr;
  QPushButton* aux_cargos_ = nullptr;
  QButtonGroup* contrato_ = nullptr;
  QButtonGroup* situacion_ = nullptr;
  QLabel* duracion_ = nullptr;
  QLabel* meses_ = nullptr;
  QLabel* imagen_ = nullptr;
  QLabel* imagen1_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
};

}  // namespace catalogos::forms
