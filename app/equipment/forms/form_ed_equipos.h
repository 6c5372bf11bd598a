// TFormEdEquipos, the machine editor ("Añadir Equipo", "Editar Equipo"):
// the machine's fields on page "Datos Equipo", its fuels (edit mode) on page
// "Combustible", its intervals (added, edited and deleted in edit mode) on
// "Intervalos", the technical
// data and notes. The controls show and pass on what the session
// (equipos::TFichaEquipo) holds; "&Aceptar" saves through it and closes,
// "&Cancelar" puts back the staged fuels and intervals (the intervals list
// sits in its tab, its passes staged in the session) after asking when something
// changed; Esc asks "¿Desea cerrar el diálogo sin guardar los cambios?"
// then. The company row shows only with Empre_Equi_Activa.
#pragma once

#include <memory>

#include "app/equipment/ficha_equipo.h"
#include "common/form_base.h"

class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace equipos {

class TFormIntervalosEqui;

class TFormEdEquipos : public common::tFormBase {
  Q_OBJECT

 public:
  // `equipo` 0: add.
  TFormEdEquipos(const calc::CalcContext& ctx, int equipo, QWidget* owner = nullptr);

  TFichaEquipo& Ficha() { return *ficha_; }
  // Accepted and saved.
  bool Guardado() const { return guardado_; }

  void Aceptar();
  void Cancelar();
  void AnadirCombustible();
  void EliminarCombustible();
  // A double click on a fuel: "Editar Combustible" on it.
  void EditarCombustible();
  // Copies the boxes into the session and enables Accept.
  void LeerControles();
  // A "..." button: the catalogue as a picker, its choice taken, the lists
  // read again.
  void AbrirCatalogo(TCatalogoEquipo catalogo);
  void AbrirTiposCombustible();

  QLineEdit* EditMatricula = nullptr;
  QComboBox* CbMarca = nullptr;
  QComboBox* CbModelo = nullptr;
  QTableWidget* GridCombus = nullptr;
  QPushButton* BtnAceptar = nullptr;

 protected:
  // The fuel grid's columns measured again in the window's own font.
  void FormShow() override { PintarCombustibles(); }
  void reject() override;
  // The Delete key in a catalogue list clears its pick (the brand's also
  // clears the model).
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();
  // The staged fuels put back and the window closed with Cancel.
  void Descartar();
  void PintarCombustibles();
  void PintarModelos();
  void LlenarListas();
  QWidget* CrearPortador();
  void ElegirPortador(int vehiculo);
  QLayout* ConCatalogo(QComboBox* combo, const char* boton, const char* ayuda, TCatalogoEquipo catalogo);

  const calc::CalcContext& ctx_;
  std::unique_ptr<TFichaEquipo> ficha_;
  bool guardado_ = false;
  bool pintando_ = false;
  QLineEdit *codigo_ = nullptr, *fecha_ = nullptr, *horas_ = nullptr;
  QComboBox *empresa_ = nullptr, *tipo_ = nullptr, *loca_ = nullptr, *vehiculo_ = nullptr, *cod_vehi_ = nullptr,
            *estado_ = nullptr,
            *combustible_ = nullptr;
  QCheckBox *usa_combus_ = nullptr, *propio_ = nullptr;
  QToolButton *quitar_matri_vehi_ = nullptr, *quitar_cod_vehi_ = nullptr;
  QPlainTextEdit *datos_tec_ = nullptr, *notas_ = nullptr;
  TFormIntervalosEqui* intervalos_ = nullptr;
  QTabWidget* paginas_ = nullptr;
  int pagina_combus_ = -1;
};

}  // namespace equipos
