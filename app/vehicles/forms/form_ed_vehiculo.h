// TFormEdVehiculo: the vehicle record editor window ("Editar Matricula"),
// bound to a TEditorVehiculo. Nine tabs: "Vehículo", "Datos Técnicos",
// "Combustible", "Propietario", "Conductores", "Dotación", "Repuestos",
// "Notas", "Imágenes"; the list windows of the four line tabs come from
// the factories of form_ed_vehiculo_pestanas.h. Every edit goes to the
// controller, which decides the Accept button; Accept, Cancel and Escape
// ask the controller whether the window closes.
//
// AbrirEditorVehiculo is the opener the vehicles page and the main window
// use: it opens the editor (the lock question for a vehicle another
// workstation edits), shows it modally and reports what was saved.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "app/vehicles/editor_vehiculo.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vehicles {

struct TResultadoEditorVehiculo {
  bool aceptado = false;  // DialogoAceptado: something was saved
  int codigo = 0;         // the vehicle's code (CodMatriActual)
  int km_anteriores = 0;
  int km_actuales = 0;
};

// modo 1 add, 2 edit (codigo: the vehicle's CODIGO). The caller tests the
// user's rights first.
TResultadoEditorVehiculo AbrirEditorVehiculo(const calc::CalcContext& ctx, int modo, int codigo, QWidget* parent);

// The picture and document file chooser: (caption, starting folder,
// filter) -> the file chosen, empty for none. Tests put their own in place;
// an empty one gives the desktop's file dialog back.
using TElegirFicheroVehiculo =
    std::function<QString(const QString& titulo, const QString& carpeta, const QString& filtro)>;
void FijarElegirFicheroVehiculo(TElegirFicheroVehiculo elegir);

class TFormEdVehiculo : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormEdVehiculo(TEditorVehiculo& editor, QWidget* owner = nullptr);

  TEditorVehiculo& Editor() { return editor_; }
  QTabWidget* Pestanas() const { return pestanas_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QLineEdit* Edit(const QString& nombre) const;
  QComboBox* Combo(TCatalogoVehiculo catalogo) const;
  QLabel* Imagen(int slot) const { return imagenes_[slot]; }
  QWidget* PanelImagen() const { return panel_imagen_; }
  // The popup of the picture slots ("Ampliar Imágen", "Eliminar Imágen")
  // and the slot it acts on: the one the pointer moved over last (0: none).
  QMenu* MenuImagenes() const { return menu_imagenes_; }
  int ImagenSeleccionada() const { return imagen_raton_; }
  // The window a line tab holds now (null when none).
  QWidget* VentanaPestana(const QString& titulo) const;

  // A "Base de datos Auxiliar de ..." button: the catalogue list as a
  // picker; the row chosen there becomes the value, the combos show the
  // rows added.
  void AbrirCatalogo(TCatalogoVehiculo catalogo);

  // The picture actions of a slot (0 main, 1..15).
  void ElegirImagen(int slot);
  void AmpliarImagen(int slot);
  void EliminarImagen(int slot);
  void ElegirDocumento();
  void ElegirCarpeta();

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QWidget* CrearVehiculo();
  QWidget* CrearTecnicos();
  QWidget* CrearPropietario();
  QWidget* CrearImagenes();
  QLineEdit* NuevoEdit(QWidget* padre, const QString& nombre, std::function<void(const QString&)> cambio);
  QLineEdit* NuevoNumero(QFormLayout* capa, const QString& nombre, const QString& etiqueta, bool decimales,
                         std::function<void(double)> poner);
  QComboBox* NuevoCombo(QWidget* padre, TCatalogoVehiculo catalogo);
  // A combo with its "Base de datos Auxiliar de ..." button in one row.
  QWidget* ConCatalogo(QWidget* padre, QComboBox* combo, TCatalogoVehiculo catalogo, const QString& nombre,
                       const QString& ayuda);
  // A path edit with its chooser button in a group box.
  QGroupBox* NuevaRuta(QWidget* padre, const QString& titulo, const QString& nombre, const QString& ayuda,
                       QString (TEditorVehiculo::*tomar)(const QString&), void (TFormEdVehiculo::*elegir)());
  // Shows a refusal (true) or nothing (false).
  bool Rechazado(const QString& rechazo);
  // A chosen value into its edit, as no edit of the user.
  void PonerTexto(const QString& nombre, const QString& texto);
  void LlenarCombo(TCatalogoVehiculo catalogo);
  void MostrarDatos();
  void MostrarImagen(int slot);
  void CentrarImagen();
  void PestanaElegida(int indice);
  void Aceptar();
  void Cancelar();
  void Refrescar();

  TEditorVehiculo& editor_;
  QTabWidget* pestanas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  QPushButton* borrar_propietario_ = nullptr;
  std::map<QString, QLineEdit*> edits_;
  std::map<TCatalogoVehiculo, QComboBox*> combos_;
  std::map<QString, QWidget*> paginas_lineas_;
  std::map<QString, QWidget*> ventanas_lineas_;
  std::vector<QWidget*> empresa_;  // the company label, combo
  QPlainTextEdit* descripcion_ = nullptr;
  QPlainTextEdit* datos_tec_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QButtonGroup* remolque_ = nullptr;
  QButtonGroup* estado_ = nullptr;
  QButtonGroup* control_ = nullptr;
  std::array<QLabel*, kFotosVehiculo> imagenes_{};
  QWidget* panel_imagen_ = nullptr;
  QMenu* menu_imagenes_ = nullptr;
  int imagen_raton_ = 0;
  std::map<QString, QLabel*> propietario_;
  bool cargando_ = false;
};

}  // namespace vehicles
