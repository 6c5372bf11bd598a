// Record pictures: own picture or the default per slot, and the flags that
// enable the enlarge actions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/lists/estado_pagina.h"
#include "app/lists/imagenes_registro.h"
#include "tests/app/lists/listas_test_support.h"

namespace app::lists {
namespace {

// Exercises the choice of picture files against a private temporary folder, where a picture exists
// once Crear has written it. The display routines put a file in each page slot and record in the
// shared flags whether the record has a picture of its own; those flags then decide which enlarge
// actions are enabled. The flags start as true, so a false one shows that a routine cleared it.
class ImagenesTest : public ::testing::Test {
 protected:
  QString Crear(const QString& nombre) {
    const QString ruta = imagenes + "/" + nombre;
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpg");
    return ruta;
  }
  testing::TCarpetaTemporal carpeta;
  // Initialised from carpeta, which must therefore stay declared before it.
  QString imagenes = QString::fromStdString(carpeta.Ruta());
  TPageState pagina;
  TImagenesPresentes presentes{true, true, true, true};
};

TEST_F(ImagenesTest, AnAccidentWithOnlyItsSecondPictureShowsTheDefaultElsewhere) {
  const QString defecto = Crear("Imagen.jpg");
  const QString segunda = Crear("acc2.jpg");
  pagina.DeclararAcciones({"AccionAmpliarImagen1", "AccionAmpliarImagen2", "AccionAmpliarImagen3",
                           "AccionAmpliarImagen4"});
  // Slot 3 names a file that was never created, so it is treated like the empty slots: default
  // picture, flag false.
  MostrarImagenes(&pagina, {"", segunda, imagenes + "/borrada.jpg", ""}, imagenes, presentes);
  EXPECT_EQ(pagina.Imagen(1).Fichero, defecto);
  EXPECT_EQ(pagina.Imagen(2).Fichero, segunda);
  EXPECT_EQ(pagina.Imagen(3).Fichero, defecto);
  EXPECT_EQ(pagina.Imagen(4).Fichero, defecto);
  EXPECT_EQ(presentes, (TImagenesPresentes{false, true, false, false}));
  ActivarAccionesRegistro(&pagina, {1, 1, 0, {}, {}, false, {}}, false, presentes);
  EXPECT_FALSE(pagina.AccionHabilitada("AccionAmpliarImagen1"));
  EXPECT_TRUE(pagina.AccionHabilitada("AccionAmpliarImagen2"));
  EXPECT_FALSE(pagina.AccionHabilitada("AccionAmpliarImagen3"));
}

TEST_F(ImagenesTest, WithoutTheDefaultSlotsAreBlankAndArticlesTouchTwoSlots) {
  MostrarFotosArticulo(&pagina, {"", ""}, imagenes, presentes);
  EXPECT_EQ(pagina.Imagen(1).Fichero, "");
  EXPECT_EQ(presentes, (TImagenesPresentes{false, false, true, true})) << "slots 3 and 4 keep their flags";
  // No b.jpg exists in the folder: a name that is not empty is enough here, unlike in the display
  // routines.
  MarcarFotosArticulo({"", "b.jpg"}, presentes);
  EXPECT_TRUE(presentes[0]) << "the article window counts either picture for slot 1";
  MostrarImagenes(nullptr, {"", "", "", ""}, imagenes, presentes);
  EXPECT_TRUE(presentes[0]) << "a closed window changes nothing";
}

TEST_F(ImagenesTest, AVehicleWithoutPhotoShowsGarventoBeforeImagen) {
  Crear("Imagen.jpg");
  EXPECT_EQ(FotoVehiculo(imagenes + "/", "", imagenes), imagenes + "/Imagen.jpg");
  const QString garvento = Crear("Garvento.jpg");
  // Garvento.jpg now exists beside Imagen.jpg and wins over it, since falta.jpg is not in the
  // folder.
  EXPECT_EQ(FotoVehiculo(imagenes + "/", "falta.jpg", imagenes), garvento);
  const QString propia = Crear("camion.jpg");
  EXPECT_EQ(FotoVehiculo(imagenes + "/", "camion.jpg", imagenes), propia);
}

}  // namespace
}  // namespace app::lists
